#pragma once
// The mail box: one grid per mail of the player's list, claim all and delete all. The list is
// the player state's; claim all and delete all change it at once and tell the server.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "core/InsertionOrderedMap.h"

class UIMailGrid;

class UIMail : public engine::Component, public IMsgReceiver {
public:
    // The button router, given by the HUD controller; the page itself never calls it.
    std::function<void(const std::string&)> createAction;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> deleteBtn;  // "MailDeleteBtn"
    engine::Ref<engine::Button> getBtn;     // "MailGetBtn"
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::SceneObject> noMailTips;
    // Kept as the template gives it; the list is not capped.
    int MaxNum = 30;
    // The grids in list order, reused across refreshes.
    std::optional<std::vector<engine::Ref<UIMailGrid>>> mailList;

    void Start() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void InitMailList();
    void RefreshMailList();
    void BtnClick(const std::string& buttonName);
    void GetAll();
    void DeleteAll();
    void ShowAllReward(int diamondNum, int goldNum, const InsertionOrderedMap<std::string, int>& cardDic,
                       const std::vector<std::string>& boxIds);
    void AddRewardItem(engine::Transform* tf, const std::optional<engine::Sprite>& itemSprite, int num);
    void ClseView();

private:
    int deleteListener_ = -1, getListener_ = -1, closeListener_ = -1;
};
