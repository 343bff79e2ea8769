#include "staff/EmployeePage.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(EmployeePage, FIELD(staffIcon));

void EmployeePage::SetNumberOfEmployees(std::optional<engine::Sprite> employeesType,
                                        std::shared_ptr<engine::Material> uiMaterial) {
    gameObject().SetActive(true);
    if (iconSet_) return;
    iconSet_ = true;
    if (engine::Image* icon = staffIcon.Get()) {
        icon->sprite = std::move(employeesType);
        icon->material = std::move(uiMaterial);
    }
}
