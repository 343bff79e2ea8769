#pragma once
// The special-staff page: every card of the card fronts, in one section per card quality.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class ServiceUpManage;

class SpecialPersonnelPage : public engine::Component {
public:
    // One section per card quality 1, 2, ..., and the tile parent of each.
    std::vector<engine::Ref<engine::RectTransform>> specialCardRt, contentRt;
    engine::Ref<engine::Button> closeBut;
    engine::Ref<engine::RectTransform> concontentMainRt;
    engine::Ref<ServiceUpManage> serviceUpManage;

    void Start() override;
    void OnDestroy() override;
    void OnClickClose();

private:
    int listener_ = -1;
};
