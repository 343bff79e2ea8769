/*
 * Fills one offer of a general manager for hire, once, when the item starts. The selected index
 * must therefore be set before Start runs. Start checks that index and the fixed child layout,
 * writes the texts and picture looked up through RecruitingManagerPage, and switches on extra
 * parts for the offline manager.
 */
#include "staff/HiringManagersItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "staff/ManagerType.h"
#include "staff/RecruitingManagerPage.h"

ENGINE_COMPONENT(HiringManagersItem, FIELD(icoRt), FIELD(effectIntroducedRt));

namespace {

// Passes a missing node through as null, so an entry in propertyText may be empty and is skipped
// on writing.
engine::Text* TextAt(engine::Transform* node) { return node ? node->gameObject().GetComponent<engine::Text>() : nullptr; }

}  // namespace

void HiringManagersItem::Start() {
    if (selectId < 0 || selectId > RecruitingManagerPage::moveMaxIndex) {
        engine::Log::Error("HiringManagersItem: no manager " + std::to_string(selectId));
        return;
    }
    engine::Transform* attributes = transform().Find("Information/HandlerAttribute");
    // GetChild is called below with fixed indexes, so the child counts are checked first.
    if (!attributes || attributes->ChildCount() < 4 || attributes->GetChild(0)->ChildCount() < 2) {
        engine::Log::Error("HiringManagersItem: the item has no attribute texts");
        return;
    }
    // The slogan is nested one level deeper than the others; this order must match that of texts
    // below.
    engine::Transform* nodes[] = {attributes->GetChild(0)->GetChild(1), attributes->GetChild(1), attributes->GetChild(2),
                                  attributes->GetChild(3)};
    propertyText.clear();
    for (engine::Transform* n : nodes) propertyText.push_back(TextAt(n));
    const std::string texts[] = {RecruitingManagerPage::ManagerText(selectId, "slogan"),
                                 RecruitingManagerPage::ManagerText(selectId, "title"),
                                 RecruitingManagerPage::ManagerText(selectId, "name"),
                                 RecruitingManagerPage::Description(selectId)};
    for (int k = 0; k < 4; ++k)
        if (engine::Text* t = propertyText[k].Get()) t->text = texts[k];
    if (engine::Transform* ico = transform().Find("Information/hrIco")) {
        managerIco = &ico->gameObject();
        if (auto* image = ico->gameObject().GetComponent<engine::Image>()) {
            ServiceUpManage* hud = ServiceUpManage::instance.Get();
            // Without the HUD or its atlas the image is given no sprite.
            image->sprite = hud && hud->CurSpAtlas ? hud->CurSpAtlas->GetSprite(RecruitingManagerPage::managerPicture[selectId])
                                                   : std::nullopt;
            image->SetNativeSize();
        }
    }
    // selectId counts from 0 but ManagerType from 1, so offlineType (3) is matched by selectId 2.
    if (selectId != static_cast<int>(ManagerType::offlineType) - 1) return;
    if (engine::SceneObject* line = icoRt.Get()) line->SetActive(true);
    if (engine::SceneObject* effect = effectIntroducedRt.Get()) engine::Layout::RebuildNow(*effect);
}
