#pragma once
// The random-event prompt manager under the main screen view. Its prompts come with the event
// screens; until then it holds the state the HUD reads and writes and does nothing else.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteAtlas.h"

class PromptDialogBox;

class EventManager : public engine::Component {
public:
    bool IsHaveClean = false;
    bool IsRemoveClean = false;
    int MoonCameOutState = 0;
    // The time of day as hour × 100 + minute.
    int GetUpTime = 0;
    // The open offer dialog.
    engine::Ref<PromptDialogBox> promptDialogBoxScr;

    // Resets the prompt count and takes the atlas.
    void SetDataInit(std::shared_ptr<engine::SpriteAtlas> atlas) { (void)atlas; }
    // Creates the event prompt of that kind (3 cleaning, 4 skip the night).
    void CreatTriggerEvent(int iType) { (void)iType; }
    // Opens the tourist-bus offer when no other page or dialog is open.
    void VehicleInit() {}
    // Acts as if the first VIP (1) or sponsor (0) prompt had been tapped.
    void FindToGetEvent(int iType) { (void)iType; }
    // The sponsor leaves after payment.
    void SendSucceed() {}
    // Moves the camera to the event's area (2: the bus area).
    void GoToTheLocationArea(int iType) { (void)iType; }
    // The first sponsor dialog has been closed: stored so it is not hinted again.
    void SetFirstAppearanceSave() {}
};
