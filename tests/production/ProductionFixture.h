#pragma once
// A HUD past its first frame with a manufacture window built the way its template lays it
// out, for the restaurant (area 104) of map 1: small slot, tile and page templates, an atlas
// holding the sprites the window names, and the tables written by each test.
#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "production/Drag.h"
#include "production/ItemsBox.h"
#include "production/OrderJumpToInformationPage.h"
#include "production/ProductionInterface.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapDetails.h"
#include "world/RegionData.h"

namespace productiontest {

inline const char* kItemsBox = R"({"kind": "template", "root": {"name": "ItemsBox", "layer": "UI",
 "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}},
  {"type": "ItemsBox", "fields": {"itemIco": {"ref": "", "component": "Image"}, "noOpenAreaRt": {"ref": "noOpenAreaRt"},
   "priceText": {"ref": "noOpenAreaRt/priceText", "component": "Text"},
   "addIcoButton": {"ref": "noOpenAreaRt/addIco", "component": "Button"},
   "addIco": {"ref": "noOpenAreaRt/addIco", "component": "Image"}}}],
 "children": [{"name": "noOpenAreaRt", "layer": "UI", "components": [{"type": "RectTransform"}],
  "children": [{"name": "priceText", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
   {"name": "addIco", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}})";

inline const char* kLocalProducts = R"({"kind": "template", "root": {"name": "localProducts", "layer": "UI",
 "components": [{"type": "RectTransform"}, {"type": "Image"}],
 "children": [{"name": "Bg", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "ConditionText", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Picture", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"},
   {"type": "Drag", "fields": {"conditionText": {"ref": "ConditionText", "component": "Text"}}}]}]}})";

// Added to the shipped main atlas.
inline const char* kSprites = R"([
 {"name": "icon_bread", "size": [64, 64]}, {"name": "icon_salad", "size": [64, 64]},
 {"name": "icon_sandwich", "size": [64, 64]}, {"name": "icon_banquet", "size": [64, 64]},
 {"name": "icon_flour", "size": [64, 64]}, {"name": "icon_vegetables", "size": [64, 64]},
 {"name": "qw2_zz_frame_016_weijieshuozhizaowei", "size": [64, 64]},
 {"name": "qw2_zz_frame_016_daishengchan", "size": [64, 64]},
 {"name": "qw2_zz_icon_016_chujitubiao01", "size": [64, 64]}, {"name": "qw2_zz_icon_016_chujitubiao02", "size": [64, 64]},
 {"name": "qw2_zz_icon_016_gaojitubiao01", "size": [64, 64]}, {"name": "qw2_zz_icon_016_gaojitubiao02", "size": [64, 64]}])";

assettest::Files ProductionFiles();

// The restaurant's recipes, products and texts; the numbers of map 1 (2 free lines, three to
// buy at 100, 200 and 300 diamonds, 2 diamonds per minute of remaining time).
worldtest::Tables& RestaurantTables(worldtest::Tables& t);

class ProductionTest : public hudtest::HudTest {
protected:
    ProductionTest();
    ~ProductionTest() override;
    void SetUp() override;

    void TearDown() override;

    // Writes the tables (the restaurant's by default) before a window opens.
    void InstallTables();

    template <class T>
    T& Child(engine::SceneObject& parent, const std::string& name) {
        auto& o = engine::SceneObject::Create(name, &parent.transform());
        if (!o.GetComponent<engine::RectTransform>()) o.AddComponent<engine::RectTransform>();
        return o.GetOrAddComponent<T>();
    }

    // The window as the area panel's template holds it, under a panel object, created and
    // initialised for the restaurant; its first frame has not run yet.
    ProductionInterface& Build(int linePositions = 7);

    // Built and past its first frame.
    ProductionInterface& Open(int linePositions = 7);

    // The line entries of the region: seconds left per entry (0 or less: finished).
    void Lines(const std::vector<std::pair<std::string, float>>& entries);

    ItemsBox& Line(int i) const;
    ItemsBox& Tray(int i) const;
    std::vector<int> LineItems() const;
    std::vector<int> TrayItems() const;
    std::string TimeText() const;
    std::string PriceText() const;
    CostConfirmationPage& Dialog() const;
    bool FinishNowShown() const;
    size_t CountLog(const std::string& part) const;

    ServiceUpManage* hud = nullptr;
    std::shared_ptr<RegionData> region;
    worldtest::Tables tables;
    bool tablesWritten = false;
    engine::SceneObject* panel = nullptr;
    ProductionInterface* window = nullptr;
};

}  // namespace productiontest
