#pragma once
// The rank page of the limited-time activity: the players as the server ranks them ("706f",
// answered by "a06c"), each with the diamonds their rank earns by the activity's reward
// brackets, and the player's own row below. Rows are rebuilt from scratch on every answer.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UILimitGambleRank : public engine::Component {
public:
    // Its object is named "LimitGambleRankHelpBtn", the name the router knows.
    engine::Ref<engine::Button> helpBtn;
    engine::Ref<engine::Button> colseBtn;
    engine::Ref<engine::RectTransform> rankContent;
    engine::Ref<engine::Text> rankTxt, playerNameTxt, coinTxt, diamontxt;
    engine::Ref<engine::Image> diamonimg, PlayerHeadImg;
    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;
    // The reward brackets: [rank_start, rank_end, show_zuan] each.
    std::vector<std::vector<int>> rankScope;
    std::vector<engine::Ref<engine::SceneObject>> ranklist;

    void Start() override;
    void OnDestroy() override;

    void InitRankList();
    // Asks the server for the rank data ("706f").
    void SendGetRankDataMessage();
    void RefreshCurRankAwardGroupList();
    // The diamonds of the first bracket holding the rank, as text; empty when none does.
    std::string GetCurRankAwardNum(int rank) const;
    void RefreshRankList();
    void RefreshMyRank();
    void OpenHelpView(const std::string& name);
    void CloseView();
};
