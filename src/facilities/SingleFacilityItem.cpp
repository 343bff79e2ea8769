#include "facilities/SingleFacilityItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "staff/EmployeeInformationItem.h"

ENGINE_COMPONENT(SingleFacilityItem, FIELD(nameText), FIELD(buildCountText), FIELD(outlineBorder));

void SingleFacilityItem::SetDataInit(ServiceUpManage* uiManage, BuildAction balkAction, const PageData& pageDataScr,
                                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas,
                                     engine::Ref<EmployeeInformationItem> selfEmployeeItem) {
    uiManage_ = uiManage;
    balkAction_ = std::move(balkAction);
    pageData_ = pageDataScr;
    atlas_ = std::move(spriteAtlas);
    employeeItem_ = std::move(selfEmployeeItem);
    curName = pageData_.areaName;
    if (engine::Text* t = nameText.Get()) t->text = curName;
    if (engine::Text* t = buildCountText.Get())
        t->text = std::to_string(pageData_.buildSum) + "/" + std::to_string(pageData_.buildMaxSum);
}

void SingleFacilityItem::SetOutlineBorderIcoActive(bool on) {
    outlined_ = on;
    if (engine::SceneObject* border = outlineBorder.Get()) border->SetActive(on);
}
