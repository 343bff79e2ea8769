#pragma once
// The notice of staff the server dismissed by itself: each area's staff icon with the number
// that left. A tap on the background closes it.
#include <string>
#include <vector>

#include "core/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ServiceUpManage;

class OnlineDepartureInterface : public engine::Component {
public:
    // The slots, in slot order, and the closing background; set on the template.
    std::vector<engine::Ref<engine::Image>> staffIco;
    std::vector<engine::Ref<engine::Text>> staffSum;
    engine::Ref<engine::Button> bgButton;
    int index = 0;
    engine::Ref<ServiceUpManage> serviceUpManage;

    void Start() override;
    void OnDestroy() override;

    // Dismissed staff per area id, in the report's order.
    void SeparatedEmployeeUpdate(const InsertionOrderedMap<std::string, int>& dicData);
    void OnClickClosed();

private:
    int bgListener_ = -1;
};
