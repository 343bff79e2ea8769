#pragma once
// The small popup of the rewards one mail's claim received: an icon and a count per entry.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

class UiMailSuccessReceive : public engine::Component {
public:
    engine::Ref<engine::Button> closedBut;
    engine::Ref<engine::RectTransform> contentRt;
    // The entry copied per reward: child 0 an image, child 1 a text.
    engine::Ref<engine::SceneObject> goodsBoxGb;

    void Start() override;
    void OnDestroy() override;

    void SetData(const std::optional<engine::Sprite>& ico, const std::string& sumVal);
    void ClosedOnClick();

private:
    int closeListener_ = -1;
};
