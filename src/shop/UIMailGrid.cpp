/*
 * Fills one row of the mail list and opens the full mail when it is tapped. UpdateData is the way
 * in: it copies the mail, writes the texts and picks the marks by state, through ShowRemainTime or
 * HideRemainTime. Those two set the same four parts to opposite values. A tap goes to
 * openMailContentView, which makes the content page under the HUD and hands it the stored copy.
 */
#include "shop/UIMailGrid.h"

#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "hud/HudPage.h"
#include "hud/ServiceUpManage.h"
#include "shop/MailReward.h"
#include "shop/MailState.h"
#include "shop/UIMailContent.h"

ENGINE_COMPONENT(UIMailGrid, FIELD(isClickBtn), FIELD(redPoint), FIELD(readImage), FIELD(readedImage),
                 FIELD(rewardedImage), FIELD(titleText), FIELD(contentTxt), FIELD(CountDownTxt), FIELD(accessoryRt));

namespace {

void ShowPart(const engine::Ref<engine::SceneObject>& part, bool show) {
    if (engine::SceneObject* o = part.Get()) o->SetActive(show);
}

}  // namespace

void UIMailGrid::Start() {
    // The listener resolves this Ref on each tap, so it never calls into a destroyed grid.
    engine::Ref<UIMailGrid> self(this);
    if (engine::Button* b = isClickBtn.Get()) {
        const std::string name = b->gameObject().Name();
        clickListener_ = b->onClick.AddListener([self, name] {
            if (UIMailGrid* g = self.Get()) g->openMailContentView(name);
        });
    }
}

void UIMailGrid::OnDestroy() {
    if (engine::Button* b = isClickBtn.Get(); b && clickListener_ >= 0) b->onClick.RemoveListener(clickListener_);
    clickListener_ = -1;
}

void UIMailGrid::UpdateData(const MailData& data) {
    mailData = data;
    // The numeric form is for the grid alone; log lines and the content page use the text id in
    // mailData.
    gridID = ExtensionString::ToInt(data.Id);
    if (engine::Text* t = titleText.Get()) t->text = engine::RichText::KeepColourTags(data.Title);
    if (engine::Text* t = contentTxt.Get()) t->text = engine::RichText::KeepColourTags(data.Content);
    // A New mail shows its day count whether or not it has a reward, a Readed one only while
    // MailReward::Has finds a reward, and an Accepted one never.
    switch (data.State) {
        case static_cast<int>(MailState::New):
            ShowPart(readImage, true);
            ShowPart(readedImage, false);
            ShowRemainTime();
            break;
        case static_cast<int>(MailState::Readed):
            ShowPart(readImage, false);
            ShowPart(readedImage, true);
            if (MailReward::Has(data))
                ShowRemainTime();
            else
                HideRemainTime();
            break;
        case static_cast<int>(MailState::Accepted):
            ShowPart(readImage, false);
            ShowPart(readedImage, true);
            HideRemainTime();
            break;
        default:
            engine::Log::Warning("UIMailGrid: mail " + data.Id + " has the unknown state " + std::to_string(data.State));
            break;
    }
}

// Counts started days, not full ones. A difference of 1 to 86399 seconds gives 1, 86400 gives 2,
// and 90000 also gives 2, since 90000 / 86400 is 1 in whole numbers. A send time equal to or later
// than now gives 0, so the row never shows a negative count.
int64_t UIMailGrid::DaysSince(int64_t sendTime, int64_t now) {
    const int64_t d = now - sendTime;
    return d <= 0 ? 0 : d / 86400 + 1;
}

void UIMailGrid::ShowRemainTime() {
    // The opposite of HideRemainTime in full: a reused grid must not keep its previous mail's
    // marks.
    ShowPart(redPoint, true);
    ShowPart(rewardedImage, false);
    ShowPart(accessoryRt, true);
    if (engine::Text* t = CountDownTxt.Get()) {
        t->gameObject().SetActive(true);
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        // The server's clock is used so that the device's own setting cannot shift the count.
        const int64_t days = DaysSince(mailData.SendTime, GlobalDataManater::Instance().GetCurServerTimeStamp());
        // Without a HUD the number stands alone, with no word after it.
        t->text = std::to_string(days) + (hud ? hud->GetLanguageContent("daysTex") : std::string());
    }
}

void UIMailGrid::HideRemainTime() {
    ShowPart(redPoint, false);
    if (engine::Text* t = CountDownTxt.Get()) t->gameObject().SetActive(false);
    ShowPart(rewardedImage, true);
    ShowPart(accessoryRt, false);
}

void UIMailGrid::openMailContentView(const std::string&) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // Checked before anything else because the HUD supplies the sounds, the parent for the page
    // and the place where the open page is recorded.
    if (!hud) {
        engine::Log::Error("UIMailGrid: no HUD; mail " + mailData.Id + " does not open");
        return;
    }
    hud->AudioButtonPlay();
    hud->AudioPlay(true);
    engine::Transform* root = hud->FunctionInterfaceTf ? &hud->FunctionInterfaceTf.Get()->transform() : nullptr;
    UIMailContent* page = hudpage::Make<UIMailContent>("UIMailContent", "UIMailGrid", root);
    if (!page) return;
    hud->mailContent = page;
    // The page has no mail until this call, so it must follow Make; the page takes its own copy,
    // and later changes to this grid do not reach it.
    page->SetData(mailData);
}
