/*
 * Shows one mail as a page and carries its claim through to the popup of received rewards. SetData
 * has to run first: it stores the mail, draws text and reward entries, and subscribes to server
 * answers. The confirm button sends only a request; the answer comes back through OnMsgHandler to
 * ClaimAnswered, which copies the entries already drawn into the popup. CloseView reports a new
 * mail as read and destroys the page, while OnDestroy releases the listeners.
 */
#include "shop/UIMailContent.h"

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "shop/MailReward.h"
#include "shop/MailState.h"
#include "shop/UiMailSuccessReceive.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UIMailContent, FIELD(closeBtn), FIELD(comfirmBtn), FIELD(contentTxt), FIELD(rewardedImage),
                 FIELD(contentRt));

namespace {

// A part the template leaves unset is skipped, so callers need no check of their own.
void ShowPart(const engine::Ref<engine::SceneObject>& part, bool show) {
    if (engine::SceneObject* o = part.Get()) o->SetActive(show);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool show) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(show);
}

// A request is the message id followed by the mail id. Without a connection it is logged and
// dropped; nothing here queues it for later.
void SendMail(const char* id, const std::string& mailId) {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error(std::string("UIMailContent: no connection; ") + id + " for mail " + mailId + " is not sent");
        return;
    }
    socket->SendMsg({id, mailId});
}

}  // namespace

void UIMailContent::Start() {
    // The listeners hold a Ref and resolve it on each click, so a click that arrives after the
    // page is gone does nothing instead of using a dead pointer.
    engine::Ref<UIMailContent> self(this);
    if (engine::Button* b = closeBtn.Get())
        closeListener_ = b->onClick.AddListener([self] {
            if (UIMailContent* p = self.Get()) p->CloseView();
        });
    if (engine::Button* b = comfirmBtn.Get())
        confirmListener_ = b->onClick.AddListener([self] {
            if (UIMailContent* p = self.Get()) p->ConfirmView();
        });
}

void UIMailContent::OnDestroy() {
    // Covers a page that is destroyed without passing through CloseView; after CloseView this is a
    // second unsubscribe.
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_ServerReturn, this);
    // An id of -1 means Start added no listener, so there is nothing to remove.
    if (engine::Button* b = closeBtn.Get(); b && closeListener_ >= 0) b->onClick.RemoveListener(closeListener_);
    if (engine::Button* b = comfirmBtn.Get(); b && confirmListener_ >= 0) b->onClick.RemoveListener(confirmListener_);
    closeListener_ = confirmListener_ = -1;
}

void UIMailContent::SetData(const MailData& data) {
    // The page keeps its own copy because claiming and closing need the mail's id and state long
    // after this call.
    mailData = data;
    // The title and text come from the server: only their colour tags take effect.
    if (engine::Text* t = contentTxt.Get()) {
        t->supportRichText = true;
        // The page's own colour and size tags are added outside the filter, so they survive it;
        // the content follows on a new line in the text's own style.
        t->text = "<Color=#4251b7><size=42>" + engine::RichText::KeepColourTags(data.Title) + "</size></color>\n" +
                  engine::RichText::KeepColourTags(data.Content);
    }
    if (!MailReward::Has(data)) {
        ShowButton(comfirmBtn, false);
    } else {
        // An accepted mail still lists its rewards below, but with the mark in place of the
        // button.
        if (data.State == static_cast<int>(MailState::Accepted)) {
            ShowButton(comfirmBtn, false);
            ShowPart(rewardedImage, true);
        } else {
            ShowButton(comfirmBtn, true);
        }
        // Entries come in a fixed order: zuan, gold, cards, box. An amount of zero gets no entry,
        // and a box counts as 1. With zuan 50, gold 0, one card of count 2 and no box, the list
        // gets two entries, 50 and then 2.
        const MailReward reward = MailReward::Read(data.RewardId);
        if (reward.zuan > 0) AddRewardItem(MailReward::FindSprite("qw2_zjm_icon_001_zuanshi"), reward.zuan);
        if (reward.gold > 0) AddRewardItem(MailReward::FindSprite("exchangemall_store_icon_gold_01"), reward.gold);
        for (const auto& [card, count] : reward.cards) AddRewardItem(MailReward::CardSprite(card), count);
        const std::string box = MailReward::BoxSpriteName(reward.box);
        if (!box.empty()) AddRewardItem(MailReward::FindSprite(box), 1);
    }
    // Subscribing here and not in Start means the page listens only once it holds a mail that an
    // answer can apply to.
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_ServerReturn, this);
}

void UIMailContent::AddRewardItem(const std::optional<engine::Sprite>& itemSprite, int num) {
    if (!contentRt) engine::Log::Warning("UIMailContent: no reward list; the entry goes under the page");
    MailReward::AddEntry(contentRt ? &contentRt.Get()->transform() : &transform(), itemSprite, num);
}

// Changes nothing on the page: the button and the mark wait for the server's answer in
// ClaimAnswered.
void UIMailContent::ConfirmView() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    SendMail("7081", mailData.Id);
}

bool UIMailContent::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName != GameEvents::Msg_ServerReturn || args.empty()) return false;
    // The pointer form of any_cast yields null for an argument of another type, where the
    // reference form would throw.
    const auto* id = std::any_cast<std::string>(&args[0]);
    // The answer names no mail: the open page takes any claim answer as its own.
    if (id && *id == "7081") ClaimAnswered();
    return false;
}

// Builds the popup from the entries SetData drew, reading each sprite and text back, so both lists
// show the same rewards in the same order. A mail without rewards only loses its button.
void UIMailContent::ClaimAnswered() {
    ShowButton(comfirmBtn, false);
    if (!MailReward::Has(mailData)) return;
    ShowPart(rewardedImage, true);
    engine::RectTransform* list = contentRt.Get();
    if (!list || list->transform().ChildCount() == 0) return;
    // The popup is made on first need and kept in scr; if it cannot be made, the claim marks above
    // are already set and only the popup is left out.
    if (!scr) {
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        engine::Transform* root = hud && hud->FunctionInterfaceTf ? &hud->FunctionInterfaceTf.Get()->transform() : nullptr;
        UiMailSuccessReceive* popup = hudpage::Make<UiMailSuccessReceive>("UiMailSuccessReceive", "UIMailContent", root);
        if (!popup) return;
        scr = popup;
        obj = &popup->gameObject();
    }
    UiMailSuccessReceive* popup = scr.Get();
    for (int i = 0; i < list->transform().ChildCount(); ++i) {
        const engine::SceneObject& entry = list->transform().GetChild(i)->gameObject();
        popup->SetData(MailReward::EntrySprite(entry), MailReward::EntryText(entry));
    }
}

void UIMailContent::CloseView() {
    // Done before the destroy request, so no answer can reach a page that is on its way out.
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_ServerReturn, this);
    // Tests the copy taken in SetData: a mail opened as Readed or Accepted sends no read notice.
    if (mailData.State == static_cast<int>(MailState::New)) SendMail("7080", mailData.Id);
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioButtonPlay();
        // The counterpart of AudioPlay(true), which the mail grid calls when it opens this page.
        hud->AudioPlay(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}
