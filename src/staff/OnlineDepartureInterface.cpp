/*
 * Lists staff dismissed per area by filling the template's icon and count slots from the front.
 * SeparatedEmployeeUpdate takes the data, looks up each area's icon name and advances a shared
 * slot index; a tap on the background closes the notice.
 */
#include "staff/OnlineDepartureInterface.h"

#include "core/ExcelDataHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(OnlineDepartureInterface, FIELD(staffIco), FIELD(staffSum), FIELD(bgButton));

void OnlineDepartureInterface::Start() {
    serviceUpManage = ServiceUpManage::instance.Get();
    engine::Ref<OnlineDepartureInterface> self(this);
    if (engine::Button* b = bgButton.Get())
        bgListener_ = b->onClick.AddListener([self] {
            if (OnlineDepartureInterface* p = self.Get()) p->OnClickClosed();
        });
}

void OnlineDepartureInterface::OnDestroy() {
    // Removes only a listener that Start really added; -1 stands for none.
    if (engine::Button* b = bgButton.Get(); b && bgListener_ >= 0) b->onClick.RemoveListener(bgListener_);
    bgListener_ = -1;
}

// index is a member and isn't reset here, so a second call continues after the slots already
// filled. An empty report changes nothing.
void OnlineDepartureInterface::SeparatedEmployeeUpdate(const InsertionOrderedMap<std::string, int>& dicData) {
    if (dicData.empty()) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    for (const auto& [areaId, count] : dicData) {
        // Icon and count of a slot share one index, so the shorter of the two lists sets the
        // limit. The first area without a slot ends the whole update.
        if (index >= static_cast<int>(staffIco.size()) || index >= static_cast<int>(staffSum.size())) {
            engine::Log::Warning("OnlineDepartureInterface: no slot left for area " + areaId);
            return;
        }
        const RowData* row = tables.GetRow("SceneArea", areaId);
        // The area still takes a slot, so its count is shown even without an icon.
        if (!row) engine::Log::Warning("OnlineDepartureInterface: no \"SceneArea\" row " + areaId + "; its slot has no icon");
        const std::string icon = row ? tables.GetValue(row, "staff_icon") : std::string();
        if (engine::Image* image = staffIco[index].Get())
            image->sprite = hud && hud->CurSpAtlas && !icon.empty() ? hud->CurSpAtlas->GetSprite(icon) : std::nullopt;
        if (engine::Text* text = staffSum[index].Get()) {
            text->text = "×" + std::to_string(count);
            // The count's object is switched on here, so slots left unused keep the template's
            // state.
            text->gameObject().SetActive(true);
        }
        ++index;
    }
}

void OnlineDepartureInterface::OnClickClosed() {
    if (ServiceUpManage* hud = serviceUpManage.Get()) hud->AudioPlay(false);
    engine::SceneObject::Destroy(&gameObject());
}
