/*
 * Plays pointer gestures over a manufacture window assembled in code, so a test can press a recipe
 * tile, carry it across the screen and let go over a named target. SetUp prepares the screen,
 * canvas, table rows and region; Open installs the rows, builds the objects, initialises the
 * window and runs a frame. Tests change rows before Open, because that is where they are
 * installed. The gesture helpers take screen points from laid-out rectangles and step the world
 * after each move, so one input is processed before the next is injected.
 */
#pragma once
// The restaurant's manufacture window inside an area panel at the page path the tiles look
// for, on a canvas that takes pointers: recipe tiles from the shipped tile template, three line
// slots (two free lines), the information page, the queue-full hint, and drop targets named
// "ItemsBox0", "WaitProduction" and "addIco" beside an image of another name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "production/Drag.h"
#include "production/OrderJumpToInformationPage.h"
#include "production/ProductionInterface.h"
#include "tests/production/RecipesFixture.h"

namespace recipetest {

class DragTest : public RecipesTest {
protected:
    // Keys each shipped template by the same path it is read from, for example
    // "Blueprints/ItemsBox.blueprint", so the drag tests run against the layout that ships and
    // follow any change to it.
    assettest::Files ExtraFiles() override {
        assettest::Files files;
        for (const char* t : {"localProducts", "ItemsBox", "materialItem", "costConfirmationPage", "ProductItemInformation"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        return files;
    }

    // The base runs first because the canvas and hud used below come from it. The 1080 by 1920
    // screen has the same size as the panel and window rectangles made in Open.
    void SetUp() override {
        RecipesTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        canvas->gameObject().AddComponent<engine::GraphicRaycaster>();
        hud->transform().SetParent(&canvas->transform(), false);
        // produce_line is 2 while Open makes three line slots, so one slot lies beyond the free
        // lines.
        tables.Row("SceneNumber", "1", {{"id", "1"}, {"produce_line", "2"}, {"proc_line_price", "100#200#300"}, {"proc_time_price", "2"}})
            .Row("Cost", "2001", {{"id", "2001"}, {"numValue", "60"}})
            .Row("UILanguage", "u1", {{"name", "starTsTex"}, {"English", "Needs {0} stars"}})
            .Row("UILanguage", "u2", {{"name", "noBuildTex"}, {"English", "Build it first"}})
            .Row("UILanguage", "u3", {{"name", "secondTex"}, {"English", " s"}});
        // The map and the fixture share this object, so a test can still change the restaurant
        // through region after SetUp. Its name has to equal the one Open passes to Init.
        region = std::make_shared<RegionData>();
        region->RegionName = "restaurant";
        Map().RegionDatas.push_back(region);
        Map().StarNum = 3;
        Map().CashNum = 1000;
    }

    // The position is relative to the parent and the size is in the same units. The scene owns the
    // new object; callers only borrow the reference.
    static engine::RectTransform& Rect(engine::SceneObject& parent, const std::string& name, engine::Vector2 at,
                                       engine::Vector2 size) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }
    // The default size keeps the drop targets apart: those in the lower row stand 300 apart and
    // are 200 wide, which leaves a gap of 100 where a drop hits none of them.
    static engine::Image& Picture(engine::SceneObject& parent, const std::string& name, engine::Vector2 at,
                                  engine::Vector2 size = {200, 150}) {
        return Rect(parent, name, at, size).gameObject().AddComponent<engine::Image>();
    }
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name) {
        return Rect(parent, name, {0, 0}, {200, 40}).gameObject().AddComponent<engine::Text>();
    }

    // Opens the window over the tables and the restaurant as the test has set them.
    ProductionInterface& Open(const std::string& panelName = "GoodsProperty(Clone)") {
        // Comes before the window exists, so Init already finds the rows. Rows added to tables
        // after this point are not installed by the fixture.
        tables.Install();
        hud->MapDataItems = layout->MapItemDetails;
        auto& pages = hud->FunctionInterfaceTf->gameObject();
        // The panel name is a parameter so that a test can put the window under a differently
        // named parent and see how the tiles cope with another page path.
        auto& panel = Rect(pages, panelName, {0, 0}, {1080, 1920}).gameObject();
        auto& rt = Rect(panel, "ProductionInterface", {0, 0}, {1080, 1920});
        auto& w = rt.gameObject().AddComponent<ProductionInterface>();
        w.contentRt = {&Rect(rt.gameObject(), "Content0", {0, 600}, {1000, 200}),
                       &Rect(rt.gameObject(), "Content1", {0, 350}, {1000, 200})};
        auto& lines = Rect(rt.gameObject(), "ProductionArea", {0, -850}, {1000, 150});
        w.productionAreaRt = &lines;
        // Gives the slots x positions of -300, 0 and 300; at 120 wide they do not overlap.
        for (int i = 0; i < 3; ++i)
            w.boxRt.push_back(
                Picture(lines.gameObject(), "Line" + std::to_string(i), {-300.0f + 300 * i, 0}, {120, 120}).GetComponent<engine::RectTransform>());
        auto& tray = Rect(rt.gameObject(), "CompleteArea", {0, -700}, {1000, 100});
        w.completeRt = &tray;
        for (int i = 0; i < 7; ++i) w.completeAreaRt.push_back(&Rect(tray.gameObject(), "Tray" + std::to_string(i), {-420.0f + 140 * i, 0}, {100, 100}));
        auto& info = Rect(rt.gameObject(), "InformationPage", {0, 0}, {400, 300});
        // Starts hidden, as does the queue-full hint below, so a test that finds either one active
        // knows the window showed it.
        info.gameObject().SetActive(false);
        w.informationPageRt = &info;
        w.productName = &Label(info.gameObject(), "Name");
        w.tradingValue = &Label(info.gameObject(), "Value");
        w.needMoney = &Label(info.gameObject(), "Money");
        w.productionVal = &Label(info.gameObject(), "Count");
        w.productivityVal = &Label(info.gameObject(), "Time");
        w.consumptionMoneyItemRt = &Rect(info.gameObject(), "MoneyRow", {0, -60}, {300, 40});
        w.materialItemsRt = &Rect(info.gameObject(), "MaterialRows", {0, -110}, {300, 60});
        w.orderJumpToInformationPage =
            &Rect(rt.gameObject(), "OrderJumpPage", {300, 0}, {200, 200}).gameObject().AddComponent<OrderJumpToInformationPage>();
        auto& hint = Rect(rt.gameObject(), "QueueFull", {0, 100}, {300, 60});
        hint.gameObject().SetActive(false);
        w.queueFullRt = &hint;
        for (const auto& [name, at] : std::vector<std::pair<std::string, engine::Vector2>>{
                 {"ItemsBox0", {-300, -300}}, {"WaitProduction", {0, -300}}, {"addIco", {300, -300}}, {"Elsewhere", {0, -550}}})
            Picture(rt.gameObject(), name, at);
        // Runs once the window's references are filled in. The loop after it skips empty tile
        // entries but still counts their index, so tile 0 sits at x -400 and tile 3 at 200 even
        // when one between them is missing.
        w.Init(104, "restaurant");
        // The tiles in a row across the primary tab, the advanced ones below.
        for (size_t i = 0; i < w.curDrag.size(); ++i)
            if (Drag* tile = w.curDrag[i].Get())
                tile->parentRt->anchoredPosition = {-400.0f + 200 * static_cast<float>(i), 0};
        // Comes after the tiles are moved, so their screen rectangles are current when a test asks
        // for a centre.
        world.Step();
        return w;
    }

    // An index past the end throws, but an empty entry would be dereferenced, so ask only for
    // tiles the window really made.
    Drag& Tile(ProductionInterface& w, size_t i) { return *w.curDrag.at(i).Get(); }
    static engine::Vector2 CentreOf(const engine::RectTransform& rt) {
        const engine::Rect r = rt.ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Works only after Open, and only for names that exist under the window, since the lookup
    // result is used without a null check.
    engine::Vector2 Target(const std::string& name) const {
        engine::SceneObject* o = engine::SceneObject::Find("ProductionInterface/" + name);
        return CentreOf(*o->GetComponent<engine::RectTransform>());
    }

    // Moves before pressing so that the button goes down with the pointer already at the point,
    // not where the last gesture ended.
    void Press(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        engine::InputInjector::PointerDown(at);
        world.Step();
    }
    void MoveTo(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        world.Step();
    }
    void Release(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
    // Presses the tile's picture, drags it in steps to the point and holds it there.
    void DragTo(Drag& tile, engine::Vector2 to) {
        // Taken before the press, because the picture may move once the drag begins and the path
        // has to start where the pointer went down.
        const engine::Vector2 from = CentreOf(*tile.curRt);
        Press(from);
        // Moves by quarters of the distance: from x 100 to x 500 the pointer stops at 200, 300,
        // 400 and 500. Several frames of movement make it a drag rather than one jump. The button
        // stays down, so a Release has to follow.
        for (int step = 1; step <= 4; ++step) MoveTo(from + (to - from) * (step / 4.0f));
    }
    // Releases at the point where the drag ended, so the move inside Release covers no distance
    // and the drop is decided by what lies under that point.
    void DropOn(Drag& tile, engine::Vector2 to) {
        DragTo(tile, to);
        Release(to);
    }

    std::shared_ptr<RegionData> region;
};

}  // namespace recipetest
