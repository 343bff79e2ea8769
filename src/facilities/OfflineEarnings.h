#pragma once
// The offline-earnings popup: how long the player was away, what the map earned, paid and kept
// and which staff left, with a ×2 for an advertisement and a ×3 for diamonds. The balance is
// already credited; a multiplier asks the server for the extra, which decides the amounts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class MapData;

class OfflineEarnings : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Text> offlineTimeText, earningsText, expenditureText, balanceText, multipleText;
    engine::Ref<engine::Text> staffHintText, staffLeftHintText, diamondText, diamondGrayText;
    engine::Ref<engine::Button> doubleButton, tripleButton, confirmButton;
    engine::Ref<engine::SceneObject> doubleGrayButton, tripleGrayButton, resultBlock, bottomDataBlock;
    std::vector<engine::Ref<engine::Image>> staffIcons;
    std::vector<engine::Ref<engine::Text>> staffCounts;
    std::vector<engine::Ref<engine::SceneObject>> adIcons;
    engine::Ref<engine::RectTransform> title;

    int curRewardRatio = 1;
    bool isMultiplicity = false;
    bool isFreeRreceive = false;
    // The ×2 advertisement has been watched (written by the HUD).
    bool IsAdplayEnd = false;
    // The extra cash of the chosen multiplier (read by the HUD for its fly-in count).
    double AddGreenBackVal = 0;
    int diamondSumVal = 0;
    int index = 0;
    std::string offlineTimeTextVal;
    std::string offlineTime;
    std::shared_ptr<MapData> mapData;

    void Start() override;
    void OnDestroy() override;

    void EarningsOnClick(int sum);
    // The ×2 advertisement was watched.
    void AdSucceed();
    void CloseOnClick();
    // The claim is answered (or nothing was claimed): the fly-in when due, then the popup closes.
    void SucceedGetTheBenefits(bool isEffect);

private:
    double Balance() const;
    void Creation();
    void ShowFigures();
    void ShowDismissedStaff();
    void ShowButtonStates();
    void ShowResult(double extra);
    void SendClaim();
    void SendReport(const char* bought);
    void LeavePage();

    int doubleListener_ = -1, tripleListener_ = -1, confirmListener_ = -1;
};
