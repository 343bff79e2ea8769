/*
 * Prepares and opens a shop page for tests and then reads what it shows. StartShop has to run
 * first, since it starts the HUD with the templates and installs the tables from ShopTables; Open
 * then has the HUD make the page and steps the world once. Tiles collects the list entries that
 * carry a given component, and the static readers accept any component as root, so a test can go
 * on from a tile to its children by path.
 */
#pragma once
// The HUD of a map over the shipped HUD content and the shipped shop templates, with pack,
// box and text tables made for the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "shop/Shop.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace shoptest {

// gifts gift packs "101".. (type 2), packs diamond packs "201".. of 100, 200, ... diamonds
// (type 0), and boxes card boxes: box 1 free, box 2 for 10 card props, box 3 for 300 diamonds.
inline worldtest::Tables ShopTables(int gifts, int packs, int boxes) {
    worldtest::Tables t;
    // Gift ids start at 101 and diamond pack ids at 201, so the two kinds share one table without
    // a clash up to 100 gifts. The pictures alternate: gift 1 takes the one ending in 02, gift 2
    // the one ending in 01.
    for (int i = 1; i <= gifts; ++i) {
        const std::string n = std::to_string(i);
        t.Row("RechargeGoogle", std::to_string(100 + i),
              {{"id", std::to_string(100 + i)}, {"type", "2"}, {"des", "礼包" + n}, {"name_English", "Gift " + n},
               {"num", "0"}, {"picture", "qw2_shop_pic_009_libao0" + std::to_string(1 + i % 2)},
               {"des_English_1", "Gift " + n + " a"}, {"des_English_2", "Gift " + n + " b"},
               {"des_English_3", "Gift " + n + " c"},
               {"gifts_icon", "qw2_shop_icon_009_liwu_zuanshi#qw2_shop_icon_009_liwu_kapai"}});
    }
    for (int k = 1; k <= packs; ++k)
        t.Row("RechargeGoogle", std::to_string(200 + k),
              {{"id", std::to_string(200 + k)}, {"type", "0"}, {"des", "钻石"}, {"name_English", "Diamond packs"},
               {"num", std::to_string(100 * k)}});
    // Pairs of gold and zuan, picked by (b - 1) % 3: box 2 takes entry 1, 10 gold and 0 zuan, and
    // a fourth box would cost nothing, like the first.
    const char* prices[][2] = {{"0", "0"}, {"10", "0"}, {"0", "300"}};
    for (int b = 1; b <= boxes; ++b) {
        const std::string id = std::to_string(b);
        t.Row("CardBoxFront", id,
              {{"id", id}, {"card_num", std::to_string(2 * b - 1)}, {"pro_num", std::to_string(10 * b)},
               {"box_probability", "5%"}, {"cardBox_icon", "qw2_kpbx_icon_017_baoxiang0" + id}, {"pro_kain_id", "1"},
               {"name_English", "Box " + id}, {"title_English", "Card boxes"}, {"title_Chinese", "卡牌宝箱"}});
        t.Row("CardBox", id, {{"gold", prices[(b - 1) % 3][0]}, {"zuan", prices[(b - 1) % 3][1]}});
    }
    t.Row("UILanguage", "1", {{"name", "receive"}, {"English", "Take"}, {"ico_English", ""}});
    return t;
}

class ShopPageTest : public hudtest::HudPagesTest {
public:
    void StartShop(int gifts = 2, int packs = 7, int boxes = 3) {
        assettest::Files files;
        for (const char* t : {"Shop", "title", "Aditem", "diamondBuyingItem", "BuyBoxItem", "BoxParticulars"})
            files[std::string("Blueprints/") + t + ".blueprint"] =
                testsupport::ShippedContent(std::string("Blueprints/") + t + ".blueprint");
        Start(files);
        ShopTables(gifts, packs, boxes).Install();
        // Cleared last, so that a test's log checks see what the shop writes and not the messages
        // of the start.
        world.Log().Clear();
    }

    GlobalDataManater& Player() { return GlobalDataManater::Instance(); }

    // The page through its opener, past its first frame.
    Shop* Open(bool go, int index) {
        hud->ShopPlanePageInit(go, index);
        Shop* page = hud->shopPlanePage.Get();
        EXPECT_NE(page, nullptr);
        world.Step();
        return page;
    }

    // The tiles of that kind in the list, in the order they were made.
    template <class T>
    std::vector<T*> Tiles(Shop& page) const {
        std::vector<T*> found;
        // A page without a content list yields an empty vector. Tiles that are switched off are
        // collected too.
        engine::RectTransform* list = page.contentTf.Get();
        if (!list) return found;
        for (int i = 0; i < list->transform().ChildCount(); ++i)
            if (T* c = list->transform().GetChild(i)->gameObject().GetComponent<T>()) found.push_back(c);
        return found;
    }

    static engine::Transform* At(engine::Component& root, const std::string& path) {
        return path.empty() ? &root.transform() : root.transform().Find(path);
    }
    static std::string TextAt(engine::Component& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static std::string SpriteAt(engine::Component& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : "<none>";
    }
    // False stands for a missing child as well as for one switched off; the flags of its ancestors
    // are not looked at.
    static bool ActiveAt(engine::Component& root, const std::string& path) {
        engine::Transform* t = At(root, path);
        return t && t->gameObject().ActiveSelf();
    }
};

}  // namespace shoptest
