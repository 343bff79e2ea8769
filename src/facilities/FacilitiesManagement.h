#pragma once
// The facilities window: every area of the map with its build state (row container 0) and
// its staff (row container 2), on information pages the player switches between; a staff
// item unfolds under the staff row clicked.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class ServiceUpManage;

class FacilitiesManagement : public engine::Component {
public:
    // The information pages: facilities, statistics, staff.
    std::vector<engine::Ref<engine::RectTransform>> informationPage;
    // Their row containers (index 0 the facility rows, index 2 the staff rows).
    std::vector<engine::Ref<engine::RectTransform>> childParentTf;
    // The scroll view of the staff rows.
    engine::Ref<engine::ScrollRect> staffScroll;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> mapNameText;
    engine::Ref<engine::Image> mapIcon;
    // Open on the statistics tab.
    bool IsDefaultStatistics = false;

    // The controller and the main atlas: map name and icon.
    void SetDataInit(ServiceUpManage* controller, std::shared_ptr<engine::SpriteAtlas> atlas);
    void CreateEscOnClick(std::function<void()> callback);
    // Scrolls the staff rows to 1 - index / row count, with free bounds.
    void SetverticalNormalizedPosition(int index);
    // Elastic bounds again.
    void SetElastic();
    engine::Transform* RowParent(size_t index) const;

private:
    engine::Ref<ServiceUpManage> controller_;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
};
