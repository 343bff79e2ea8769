#pragma once
// One shift page (day or night) of a staff item: the staff kind's icon and the hire and
// dismiss counts. The counts and buttons come with the staff screens.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Material;
}

class EmployeePage : public engine::Component {
public:
    engine::Ref<engine::Image> staffIcon;

    // Shows the page and, the first time, sets its icon and grey material.
    void SetNumberOfEmployees(std::optional<engine::Sprite> employeesType, std::shared_ptr<engine::Material> uiMaterial);
    // Refreshes its counts and button states.
    void RetrieveMatching() {}
    bool HasIcon() const { return iconSet_; }

private:
    bool iconSet_ = false;
};
