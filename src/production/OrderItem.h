#pragma once
// One requirement row of the order board: a required material's icon and its stock against
// the need. Tapping it shows the material's details.
#include <functional>
#include <string>

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class OrderItem : public engine::Component {
public:
    std::string goodId;
    std::function<void(const std::string&)> createAction;

    void Awake() override;
    void OnDestroy() override;
    // The icon (child 0) and the count text (child 1).
    void SetData(const std::string& id, std::optional<engine::Sprite> icon, const std::string& countText);

private:
    int listener_ = -1;
};
