/*
 * Totals the stars of the ordinary maps, shows them against the maximum, and closes the panel on
 * request. Awake connects the button first and then counts; OnDestroy disconnects it again.
 */
#include "world/SelectMapProperty.h"

#include <string>

#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "world/MapData.h"

ENGINE_COMPONENT(SelectMapProperty, FIELD(mapSum), FIELD(initParent), FIELD(closeButtle), FIELD(starRatioText));

void SelectMapProperty::Awake() {
    if (engine::Button* close = closeButtle.Get()) {
        engine::Ref<SelectMapProperty> self = this;
        // Capturing a Ref instead of this makes a click do nothing once the panel is gone.
        closeListener_ = close->onClick.AddListener([self] {
            if (SelectMapProperty* p = self.Get()) p->OnClickClose();
        });
    }
    LoadMapInit();
}

void SelectMapProperty::OnDestroy() {
    // An id of 0 is valid, so -1 stands for no listener.
    if (engine::Button* close = closeButtle.Get(); close && closeListener_ >= 0) close->onClick.RemoveListener(closeListener_);
    closeListener_ = -1;
}

void SelectMapProperty::LoadMapInit() {
    auto& player = GlobalDataManater::Instance();
    curMaxStarSum = MapStarSum * player.CurMapNum();
    // Only maps 1 to mapSum count, whatever the number of entries.
    for (int id = 1; id <= mapSum; ++id) {
        const auto map = player.GetMapData(std::to_string(id));
        // Adds to the current value without resetting it, so a second LoadMapInit on the same
        // panel would count the stars twice.
        if (!map->IsActivityScene) curStarSum += map->StarNum;
    }
    if (engine::Text* label = starRatioText.Get())
        label->text = std::to_string(curStarSum) + "/" + std::to_string(curMaxStarSum);
}

void SelectMapProperty::OnClickClose() {
    if (ServiceUpManage* router = ServiceUpManage::instance.Get()) {
        router->AudioButtonPlay();
        router->AudioPlay(false);
        if (UiMainInterface* ui = router->GetUiMainInterface()) ui->SelectMapSetCanvas(false);
    }
    // Comes last, after the sound and canvas calls.
    engine::SceneObject::Destroy(&gameObject());
}
