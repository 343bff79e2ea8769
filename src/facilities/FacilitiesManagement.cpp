#include "facilities/FacilitiesManagement.h"

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(FacilitiesManagement, FIELD(informationPage), FIELD(childParentTf), FIELD(staffScroll),
                 FIELD(closeButton), FIELD(mapNameText), FIELD(mapIcon));

void FacilitiesManagement::SetDataInit(ServiceUpManage* controller, std::shared_ptr<engine::SpriteAtlas> atlas) {
    controller_ = controller;
    atlas_ = std::move(atlas);
    auto& tables = Manager::ExcelDataHelper::Instance();
    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    // The map's "name" is a key of the names table, as on the map selection screen.
    const std::string nameKey = tables.GetValue("Scene", mapId, "name");
    if (engine::Text* t = mapNameText.Get(); t && controller && !nameKey.empty())
        t->text = controller->GetLanguageMaterialsText(nameKey, "");
    if (engine::Image* icon = mapIcon.Get(); icon && atlas_) {
        const std::string name = tables.GetValue("Scene", mapId, "map_icon");
        if (!name.empty()) icon->sprite = atlas_->GetSprite(name);
    }
}

void FacilitiesManagement::CreateEscOnClick(std::function<void()> callback) {
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(std::move(callback));
}

engine::Transform* FacilitiesManagement::RowParent(size_t index) const {
    if (index >= childParentTf.size()) return nullptr;
    engine::RectTransform* rt = childParentTf[index].Get();
    return rt ? &rt->transform() : nullptr;
}

void FacilitiesManagement::SetverticalNormalizedPosition(int index) {
    engine::ScrollRect* scroll = staffScroll.Get();
    engine::Transform* rows = RowParent(2);
    if (!scroll || !rows || rows->ChildCount() == 0) return;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(index) / static_cast<float>(rows->ChildCount()));
}

void FacilitiesManagement::SetElastic() {
    if (engine::ScrollRect* scroll = staffScroll.Get()) scroll->movementType = engine::ScrollRect::MovementType::Elastic;
}
