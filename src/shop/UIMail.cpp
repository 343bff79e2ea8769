/*
 * Shows the player's mail list as a column of grids and handles deleting and claiming for all
 * mails at once. Both buttons go through BtnClick, which sends the request, changes the player's
 * MailList locally and then redraws through RefreshMailList. Msg_UpdateMail leads to the same
 * redraw. Claimed rewards are summed by GetAll and shown in a popup by ShowAllReward. The grids in
 * mailList are kept between redraws and reused by position.
 */
#include "shop/UIMail.h"

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "hud/UIGetItem.h"
#include "shop/MailReward.h"
#include "shop/MailState.h"
#include "shop/UIMailGrid.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UIMail, FIELD(content), FIELD(deleteBtn), FIELD(getBtn), FIELD(closeBtn), FIELD(noMailTips),
                 FIELD(MaxNum));

namespace {

// Gives an empty name for an unset button, so Start can call it without checking.
std::string ButtonName(const engine::Ref<engine::Button>& b) { return b ? b.Get()->gameObject().Name() : std::string(); }

void SendAll(const char* id) {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error(std::string("UIMail: no connection; ") + id + " is not sent");
        return;
    }
    socket->SendMsg({id, " "});
}

}  // namespace

void UIMail::Start() {
    engine::Ref<UIMail> self(this);
    // Stores the listener id in the given field for OnDestroy to remove. The callback keeps a Ref,
    // so a click after the page is gone is dropped.
    auto bind = [&self](const engine::Ref<engine::Button>& button, int& listener, std::function<void(UIMail&)> act) {
        if (engine::Button* b = button.Get())
            listener = b->onClick.AddListener([self, act] {
                if (UIMail* p = self.Get()) act(*p);
            });
    };
    // The object names are read once here and decide what BtnClick does. Renaming these buttons in
    // the template makes their clicks fall into its silent else branch.
    const std::string deleteName = ButtonName(deleteBtn), getName = ButtonName(getBtn);
    bind(deleteBtn, deleteListener_, [deleteName](UIMail& p) { p.BtnClick(deleteName); });
    bind(getBtn, getListener_, [getName](UIMail& p) { p.BtnClick(getName); });
    bind(closeBtn, closeListener_, [](UIMail& p) { p.ClseView(); });
    MsgDispatcher& bus = MsgDispatcher::GetInstance();
    bus.Subscribe(GameEvents::Msg_ServerReturn, this);
    bus.Subscribe(GameEvents::Msg_UpdateMail, this);
}

void UIMail::OnDestroy() {
    MsgDispatcher& bus = MsgDispatcher::GetInstance();
    bus.UnSubscribe(GameEvents::Msg_ServerReturn, this);
    bus.UnSubscribe(GameEvents::Msg_UpdateMail, this);
    createAction = nullptr;
    if (engine::Button* b = deleteBtn.Get(); b && deleteListener_ >= 0) b->onClick.RemoveListener(deleteListener_);
    if (engine::Button* b = getBtn.Get(); b && getListener_ >= 0) b->onClick.RemoveListener(getListener_);
    if (engine::Button* b = closeBtn.Get(); b && closeListener_ >= 0) b->onClick.RemoveListener(closeListener_);
    deleteListener_ = getListener_ = closeListener_ = -1;
}

bool UIMail::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName == GameEvents::Msg_UpdateMail) RefreshMailList();
    return false;
}

void UIMail::InitMailList() {
    if (!mailList) mailList.emplace();
    RefreshMailList();
}

// Matches grids to mails by index. With 3 grids and 5 mails, three grids are refilled and two
// created; if 2 mails remain later, grids 3 to 5 are only hidden and wait for reuse. A missing
// MailList counts as empty and shows the tip.
void UIMail::RefreshMailList() {
    if (!mailList) mailList.emplace();
    auto& player = GlobalDataManater::Instance();
    // A copy: filling a grid must not see the list change under it.
    const std::vector<MailData> mails = player.MailList ? *player.MailList : std::vector<MailData>();
    if (engine::SceneObject* tips = noMailTips.Get()) tips->SetActive(mails.empty());
    // Grids destroyed with their parent are dropped, never touched.
    std::erase_if(*mailList, [](const engine::Ref<UIMailGrid>& g) { return !g; });
    // After the erase above every Ref left is live, which is why the loops below use Get() without
    // a null check.
    std::vector<engine::Ref<UIMailGrid>>& grids = *mailList;
    size_t i = 0;
    for (; i < mails.size(); ++i) {
        UIMailGrid* grid = nullptr;
        if (i < grids.size()) {
            grid = grids[i].Get();
            grid->gameObject().SetActive(true);
        } else {
            engine::SceneObject* made =
                Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UIMailGrid"));
            grid = made ? made->GetComponent<UIMailGrid>() : nullptr;
            // An object without a UIMailGrid is destroyed so it does not linger in the scene. The
            // redraw stops here, and the grids filled so far stay in the list.
            if (!grid) {
                if (made) engine::SceneObject::Destroy(made);
                engine::Log::Error("Error! MailGrid Instantiate Is Wrong");
                return;
            }
            // Without a content object the grid goes directly under this page.
            made->transform().SetParent(content ? &content.Get()->transform() : &transform(), false);
            grids.emplace_back(grid);
        }
        grid->gameObject().SetName("mailGrid" + std::to_string(i + 1));
        grid->UpdateData(mails[i]);
    }
    // i carries on from the loop above, so this touches just the grids beyond the last mail.
    for (; i < grids.size(); ++i) grids[i].Get()->gameObject().SetActive(false);
}

// Chooses by object name; an unknown name returns before any sound, request or redraw. The local
// change follows the request at once, without waiting for an answer.
void UIMail::BtnClick(const std::string& buttonName) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (buttonName == "MailDeleteBtn") {
        if (hud) hud->AudioButtonPlay();
        SendAll("7084");
        DeleteAll();
    } else if (buttonName == "MailGetBtn") {
        if (hud) hud->AudioButtonPlay();
        SendAll("7083");
        GetAll();
    } else {
        return;
    }
    RefreshMailList();
}

// Removes mails already accepted and mails that carry no reward; a mail whose reward is still
// unclaimed stays.
void UIMail::DeleteAll() {
    auto& player = GlobalDataManater::Instance();
    if (!player.MailList) return;
    std::vector<MailData>& mails = *player.MailList;
    // Walks from the back, because erasing shifts the later entries down. Going forward, erasing
    // index 1 would move entry 2 into its place and the next step would skip it.
    for (size_t k = mails.size(); k-- > 0;) {
        const MailData& m = mails[k];
        if (m.State == static_cast<int>(MailState::Accepted) || !MailReward::Has(m)) mails.erase(mails.begin() + static_cast<long>(k));
    }
}

// Adds up the rewards of the unclaimed mails for the popup. Card counts merge by card: one mail
// with 2 of a card and another with 3 give a single entry of 5. Boxes are not merged, so two equal
// boxes give two entries.
void UIMail::GetAll() {
    auto& player = GlobalDataManater::Instance();
    int diamonds = 0, gold = 0;
    InsertionOrderedMap<std::string, int> cards;
    std::vector<std::string> boxes;
    if (player.MailList) {
        // Iterates by reference, since the new State must land in the player's own list, where the
        // redraw and DeleteAll read it. Marking a mail also keeps a second click from counting it
        // again.
        for (MailData& m : *player.MailList) {
            if (m.State == static_cast<int>(MailState::Accepted) || !MailReward::Has(m)) continue;
            m.State = static_cast<int>(MailState::Accepted);
            const MailReward reward = MailReward::Read(m.RewardId);
            diamonds += reward.zuan;
            gold += reward.gold;
            for (const auto& [card, count] : reward.cards) cards[card] += count;
            // A box value of 0 stands for no box.
            if (reward.box != 0) boxes.push_back(std::to_string(reward.box));
        }
    }
    ShowAllReward(diamonds, gold, cards, boxes);
}

void UIMail::ShowAllReward(int diamondNum, int goldNum, const InsertionOrderedMap<std::string, int>& cardDic,
                           const std::vector<std::string>& boxIds) {
    // With nothing to claim, neither the sound nor the popup appears.
    if (diamondNum == 0 && goldNum == 0 && cardDic.empty() && boxIds.empty()) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) {
        engine::Log::Error("UIMail: no HUD; the claimed rewards are not shown");
        return;
    }
    hud->AudioPlay(true);
    engine::Transform* root = hud->FunctionInterfaceTf ? &hud->FunctionInterfaceTf.Get()->transform() : nullptr;
    UIGetItem* popup = hudpage::Make<UIGetItem>("UIGetItem", "UIMail", root);
    if (!popup) return;
    // Leaves the popup with the HUD, so code outside this page can reach it.
    hud->uiMailGetItem = popup;
    popup->RefreshShowAwardList();
    // The entries' parent is looked for in three steps: this path, then the popup's awardContent,
    // then the popup's own transform, so list is never null below.
    engine::Transform* list = popup->transform().Find("Root/ScrollView/ViewPort/Content");
    // A popup laid out otherwise takes the entries in its award list.
    if (!list && popup->awardContent) list = &popup->awardContent.Get()->transform();
    if (!list) list = &popup->transform();
    if (diamondNum > 0) AddRewardItem(list, MailReward::FindSprite("exchangemall_store_icon_diamond_01"), diamondNum);
    if (goldNum > 0) AddRewardItem(list, MailReward::FindSprite("exchangemall_store_icon_gold_01"), goldNum);
    for (const auto& [card, count] : cardDic) AddRewardItem(list, MailReward::CardSprite(card), count);
    for (const std::string& box : boxIds) {
        const std::string sprite = MailReward::BoxSpriteName(ExtensionString::ToInt(box));
        // Box ids that have no sprite name get no entry; the others show a count of 1, one entry
        // per box.
        if (!sprite.empty()) AddRewardItem(list, MailReward::FindSprite(sprite), 1);
    }
}

void UIMail::AddRewardItem(engine::Transform* tf, const std::optional<engine::Sprite>& itemSprite, int num) {
    MailReward::AddEntry(tf, itemSprite, num);
}

// Brings the settings page back before this page is destroyed. Without a HUD the page still
// closes, just without the sound and the settings page.
void UIMail::ClseView() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        if (engine::Transform* settings = hud->GetSettingPageTf()) settings->gameObject().SetActive(true);
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}
