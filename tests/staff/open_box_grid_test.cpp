// The box opening grid: the slots of 4, 5, 9, 10 and 13 entries, the timed flights and turns,
// the closing with the gift box's effects and the shop, the plain presentation, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/ui/RectTransform.h"
#include "shop/Shop.h"
#include "staff/OpenBoxItem.h"
#include "staff/OpenBoxParent.h"
#include "startup/assets/AssetManager.h"
#include "tests/staff/CardScreensFixture.h"

namespace {

using cardtest::CardScreensTest;

// Holds a fresh OpenBoxParent and a hand-built Ccool object with the three effect children the
// view hides, moves and finally removes. All are kept as Refs because the view destroys itself and
// Ccool during a timed run.
struct BoxGrid : CardScreensTest {
    OpenBoxParent* view = nullptr;
    engine::SceneObject* root = nullptr;
    engine::Ref<engine::SceneObject> rootRef;
    engine::Ref<engine::SceneObject> ccool, giftBox, chest, trail;

    void SetUp() override {
        StartCards({"OpenBoxParent", "OpenBoxItem"});
        auto tables = cardtest::CardTables();
        // Links item 505 to Card row 5 through itemid, and that card to the front row with its
        // name and picture.
        tables.Row("Card", "5", {{"level", "1"}, {"itemid", "505"}, {"effect", "1"}, {"color", "4"}, {"star", "1"}})
            .Row("CardFront", "5", {{"card_id", "5"}, {"name_Chinese", "Card five"}, {"card_picture", "big_2"}});
        tables.Install();
        NewView();
    }

    // A fresh view and gift box object; the earlier ones are thrown away.
    void NewView() {
        // A view that has run to its end is already gone, so the Refs are asked first. The Step
        // completes the removal before objects of the same names are made, and clearing the log
        // keeps message counts to one case.
        if (rootRef) engine::SceneObject::Destroy(rootRef.Get());
        if (ccool) engine::SceneObject::Destroy(ccool.Get());
        world.Step();
        world.Log().Clear();
        root = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("OpenBoxParent"));
        ASSERT_NE(root, nullptr);
        rootRef = root;
        view = root->GetComponent<OpenBoxParent>();
        ASSERT_NE(view, nullptr);
        world.Step();
        engine::SceneObject& c = engine::SceneObject::Create("Ccool");
        ccool = &c;
        giftBox = &engine::SceneObject::Create("UI_lihe(Clone)", &c.transform());
        chest = &engine::SceneObject::Create("EFF_baoxiang(Clone)", &c.transform());
        trail = &engine::SceneObject::Create("EFF_kapai_tuowei(Clone)", &c.transform());
    }

    // n entries of card item ids 505, 506 …; only 505 has rows behind it.
    static std::string Entries(int n) {
        // Entries(2) gives {"505": 1, "506": 2}: ids count up from 505 and each count is the
        // entry's position from 1.
        std::string out = "{";
        for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + std::to_string(505 + i) + "\": " + std::to_string(i + 1);
        return out + "}";
    }
    // Tiles that no longer exist are skipped, so a lost tile shows up as a shorter list.
    std::vector<std::pair<float, float>> Positions() const {
        std::vector<std::pair<float, float>> out;
        for (const auto& tile : view->Tiles())
            if (engine::SceneObject* t = tile.Get()) out.emplace_back(t->transform().LocalPosition().x, t->transform().LocalPosition().y);
        return out;
    }
};

TEST_F(BoxGrid, EntriesTakeTheirSlotsAndAnIncompleteLastLineIsCentred) {
    using P = std::vector<std::pair<float, float>>;
    const P full = {{-333, 271}, {-23, 271}, {287, 271}, {-333, -115}, {-23, -115},
                    {287, -115}, {-333, -501}, {-23, -501}, {287, -501}};
    auto with = [&](P more) {
        P p(full.begin(), full.end());
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    struct Case {
        int entries;
        P positions;
    } cases[] = {
        {4, {{-333, 271}, {-23, 271}, {287, 271}, {-23, -115}}},
        {5, {{-333, 271}, {-23, 271}, {287, 271}, {-178, -115}, {132, -115}}},
        {9, full},
        {10, with({{-23, -371}})},
        {11, with({{-178, -371}, {132, -371}})},
        {13, with({{-23, -371}, {-178, -371}, {132, -371}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        NewView();
        view->SetItemView(Entries(c.entries), nullptr, "7030");
        const int shown = std::min(c.entries, OpenBoxParent::kSlots);
        // One item starts each half second, and the 0.6 s on top lets the last one land: 4 entries
        // wait 2.6 s. That is still before the view closes itself, at 0.6 s per entry plus 1 s,
        // here 3.4 s.
        world.Seconds(0.5 * shown + 0.6);
        EXPECT_EQ(Positions(), c.positions);
        for (const auto& tile : view->Tiles()) {
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->transform().Parent(), &root->transform());
            EXPECT_EQ(tile->transform().LocalScale(), (engine::Vector3{1, 1, 1}));
            // The child "Image" is the card's back; a tile that has finished its turn no longer
            // has it.
            EXPECT_EQ(tile->transform().Find("Image"), nullptr);
        }
        EXPECT_EQ(world.Log().Count("not shown"), c.entries > OpenBoxParent::kSlots ? 1 : 0);
        // Thirteen entries run from 505 to 517 and there are twelve slots, so the last id is the
        // one reported.
        if (c.entries > OpenBoxParent::kSlots) EXPECT_TRUE(world.Log().Contains("not shown: 517"));
    }
}

// Timeline for two items: nothing at 0.45 s, the first in flight at 0.55 s, turning at 0.85 s, and
// at 1.05 s it has turned while the second has just started.
TEST_F(BoxGrid, ItemsFlyHalfASecondApartAndTurnOver) {
    view->SetItemView(Entries(2), nullptr, "7030");
    EXPECT_TRUE(world.Log().Contains("mms=============111111===7030"));
    world.Seconds(0.45);
    EXPECT_TRUE(view->Tiles().empty());
    world.Seconds(0.1);
    ASSERT_EQ(view->Tiles().size(), 1u);
    engine::SceneObject* tile = view->Tiles()[0].Get();
    // It leaves the box small, with the card's back showing.
    EXPECT_NE(tile->transform().Find("Image"), nullptr);
    EXPECT_LT(tile->transform().LocalScale().x, 1);
    // Its slot is at x = -333, so any other x means that it is still on its way.
    EXPECT_NE(tile->transform().LocalPosition().x, -333);
    EXPECT_TRUE(giftBox->ActiveSelf());
    world.Seconds(0.3);
    // Mid-turn: mirrored, then the back is gone.
    EXPECT_LT(tile->transform().LocalScale().x, 0.5f);
    EXPECT_EQ(view->Tiles().size(), 1u);
    world.Seconds(0.2);
    ASSERT_EQ(view->Tiles().size(), 2u);
    EXPECT_EQ(tile->transform().Find("Image"), nullptr);
    // The last item hides the gift box and moves the trail.
    EXPECT_FALSE(giftBox->ActiveSelf());
    EXPECT_FALSE(chest->ActiveSelf());
    EXPECT_EQ(trail->transform().LocalPosition(), (engine::Vector3{100, 0, 0}));
    // After two items num is one ahead of the count, while m_index equals it.
    EXPECT_EQ(view->num, 3);
    EXPECT_EQ(view->m_index, 2);
}

// Three entries close the view at 0.6 * 3 + 1 = 2.8 s, so it is checked at 2.7 s and 2.85 s. The
// shop must remain exactly when the message equals kTaskPointReward.
TEST_F(BoxGrid, TheEndClosesTheViewAndTheShopUnlessTheTaskPointReward) {
    for (const char* msg : {"7030", "706e"}) {
        SCOPED_TRACE(msg);
        NewView();
        Page<Shop>("shop(Clone)");
        view->SetItemView(Entries(3), nullptr, msg);
        engine::Ref<engine::SceneObject> gone(root);
        world.Seconds(0.6 * 3 + 1 - 0.1);
        EXPECT_TRUE(gone);
        world.Seconds(0.15);
        EXPECT_FALSE(gone);
        const bool shopOpen = engine::SceneObject::Find("shop(Clone)") != nullptr;
        EXPECT_EQ(shopOpen, std::string(msg) == OpenBoxParent::kTaskPointReward);
        // The trail goes from (0, 8) toward (5, 0); the effects go a second later.
        ASSERT_TRUE(trail);
        EXPECT_NE(trail->transform().LocalPosition(), (engine::Vector3{100, 0, 0}));
        world.Seconds(0.8);
        // The effects outlive the view by a second, to about 3.8 s: still there at 3.65 s and gone
        // at 3.95 s.
        EXPECT_TRUE(ccool);
        world.Seconds(0.3);
        EXPECT_FALSE(ccool);
    }
}

// Without a message the tiles are made at once under ItemParent, with no flight.
TEST_F(BoxGrid, TilesShowTheCardAndItsCount) {
    view->SetItemView(R"({"505": 3, "999": 2})");
    world.Step();
    ASSERT_EQ(view->Tiles().size(), 2u);
    engine::SceneObject* first = view->Tiles()[0].Get();
    EXPECT_EQ(first->transform().Parent(), &view->ItemParent->transform());
    EXPECT_EQ(TextAt(first, "Name"), "Card five");
    EXPECT_EQ(TextAt(first, "num"), "3");
    EXPECT_EQ(SpriteAt(first, "Icon"), "big_2");
    EXPECT_EQ(first->transform().Find("Icon")->gameObject().GetComponent<engine::RectTransform>()->sizeDelta,
              (engine::Vector2{64, 64}));
    // An item with no card behind it keeps its count and is logged.
    EXPECT_EQ(TextAt(view->Tiles()[1].Get(), "num"), "2");
    EXPECT_TRUE(world.Log().Contains("Card row of item 999"));
    // The plain presentation stays open: its back button does nothing.
    EXPECT_FALSE(view->BackBtn->interactable);
    engine::Ref<engine::SceneObject> open(root);
    // Well past the 0.6 * 2 + 1 = 2.2 s at which a timed run of two entries would have closed.
    world.Seconds(5);
    EXPECT_TRUE(open);
    // Called directly because the button takes no clicks here; the handler itself still closes the
    // view.
    view->BackOnClick();
    world.Step();
    EXPECT_FALSE(open);
}

// Neither a text that is not JSON nor a count that is not a number may leave a tile behind. The
// same view is then used for a good run, which shows that the bad calls did not spoil it.
TEST_F(BoxGrid, BadInputAndAMissingGiftBoxAreLoggedAndSurvived) {
    view->SetItemView("not json", nullptr, "7030");
    EXPECT_TRUE(world.Log().Contains("not a JSON object"));
    view->SetItemView(R"({"505": "x"})");
    EXPECT_TRUE(world.Log().Contains("is not a whole number"));
    EXPECT_TRUE(view->Tiles().empty());

    // Removed before the run so that the view finds no gift box. It must log this and still keep
    // its timing: one entry closes at 0.6 + 1 = 1.6 s, within the 2 s waited.
    engine::SceneObject::Destroy(ccool.Get());
    world.Step();
    engine::Ref<engine::SceneObject> gone(root);
    view->SetItemView(Entries(1), nullptr, "7030");
    world.Seconds(2);
    EXPECT_TRUE(world.Log().Contains("no Ccool/UI_lihe(Clone)"));
    EXPECT_FALSE(gone);
}

}  // namespace
