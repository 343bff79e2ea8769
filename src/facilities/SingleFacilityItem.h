#pragma once
// A facility row of the facilities window: one area group, how much of it is built, and the
// outline that marks the row a task or a jump is looking for.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/PageData.h"

class EmployeeInformationItem;
class FacilitiesManagement;
class ServiceUpManage;

class SingleFacilityItem : public engine::Component {
public:
    using BuildAction = std::function<void(const std::string&)>;

    // Its group name.
    std::string curName;
    bool isBuilding = false;
    // Its window.
    engine::Ref<FacilitiesManagement> facilitiesManagement;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> buildCountText;
    engine::Ref<engine::SceneObject> outlineBorder;

    // Fills the row from the window's entry, with the controller, the build callback, the
    // main atlas and the row's staff row.
    void SetDataInit(ServiceUpManage* uiManage, BuildAction balkAction, const PageData& pageDataScr,
                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas, engine::Ref<EmployeeInformationItem> selfEmployeeItem);
    void SetOutlineBorderIcoActive(bool on);
    bool IsOutlined() const { return outlined_; }
    const PageData& Data() const { return pageData_; }

    // The row switches to built, or to under construction.
    void AreaBuild() {}
    void AreaBuilding() {}

private:
    engine::Ref<ServiceUpManage> uiManage_;
    BuildAction balkAction_;
    PageData pageData_;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
    engine::Ref<EmployeeInformationItem> employeeItem_;
    bool outlined_ = false;
};
