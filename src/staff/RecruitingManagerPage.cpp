/*
 * Shows one of three managers at a time, with its figure, its texts and a board that types itself.
 * Awake makes the figures, Start binds the buttons and shows the first manager, and the arrows go
 * through ChangeManager, which slides the view and refills the texts. ShowManager writes the top
 * texts in full and BeginText later takes them back out of the text components as the source for
 * typing, so ShowManager has to run before typing begins. Update drives the typing and notices
 * when the shown manager becomes held. Indexes here start at 0, manager types at 1.
 */
#include "staff/RecruitingManagerPage.h"

#include "characters/NPCManager.h"
#include "characters/NewNPCBase.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/ManagerControl.h"
#include "staff/ManagerType.h"

ENGINE_COMPONENT(RecruitingManagerPage, FIELD(wayPoints0), FIELD(wayPoints1), FIELD(wayPoints2), FIELD(figureParent),
                 FIELD(informationBoardTf), FIELD(topPropertyText), FIELD(lowerPropertyText));

const std::array<const char*, 3> RecruitingManagerPage::managerName = {"manager_js_", "manager_gg_", "manager_lx_"};
const std::array<const char*, 3> RecruitingManagerPage::managerPicture = {
    "qw2_lx_icon_014_jianshejingli", "qw2_lx_icon_014_guanggaojingli", "qw2_lx_icon_014_lixianjingli"};

namespace {

using Tables = Manager::ExcelDataHelper;
// Manager types count from 1 and the arrays here from 0, hence the minus one. Description compares
// its index with this to decide whether the hours are put in.
constexpr int kOfflineIndex = static_cast<int>(ManagerType::offlineType) - 1;
// In the same order as managerName, managerPicture and kFigureScale: one index selects from all
// four, so a reordering has to be made in each.
constexpr NewNPCType kFigures[] = {NewNPCType::buildmanager, NewNPCType::advertisingmanager, NewNPCType::earningsmanager};
constexpr float kFigureScale[] = {80, 70, 80};

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->text = text;
}

std::string TextOf(const engine::Ref<engine::Text>& ref) {
    const engine::Text* t = ref.Get();
    return t ? t->text : std::string();
}

// The length in bytes of the UTF-8 character that starts with this byte.
size_t CharLength(unsigned char lead) {
    // The tests run from the highest lead byte down, because a 4-byte lead such as 0xF0 would also
    // pass the lower limits. A stray continuation byte (0x80 to 0xBF) counts as 1, so the typing
    // still advances.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

UiMainInterface* View() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetUiMainInterface() : nullptr;
}

}  // namespace

// ---- Texts ----

std::string RecruitingManagerPage::ManagerText(int index, const std::string& field) {
    // The index is checked before it selects a prefix. Index 0 with the field "name" looks up the
    // row "manager_js_name".
    if (index < 0 || index > moveMaxIndex) return "";
    const RowData* row = Tables::Instance().GetRow("Launguage", "name", managerName[index] + field);
    if (!row) {
        engine::Log::Warning("RecruitingManagerPage: no text " + std::string(managerName[index]) + field);
        return "";
    }
    return Tables::Instance().GetValue(row, "desc_" + LocalizationManager::Instance().LanguageName());
}

int RecruitingManagerPage::OfflineHours() {
    const int base = ExtensionString::ToInt(Tables::Instance().GetValue("Cost", "201", "numValue"));
    const std::string id = std::to_string(static_cast<int>(ManagerType::offlineType));
    const std::string value = Tables::Instance().GetValue("GeneralManager", id, "value");
    if (value.empty()) engine::Log::Warning("RecruitingManagerPage: no \"GeneralManager\" row " + id);
    // Both values are in seconds and the integer division drops a started hour: 7200 + 1800 gives
    // 9000 / 3600 = 2.
    return (base + ExtensionString::ToInt(value)) / 3600;
}

std::string RecruitingManagerPage::Description(int index) {
    std::string des = ManagerText(index, "des");
    if (index != kOfflineIndex) return des;
    const size_t bar = des.find('|');
    if (bar == std::string::npos) {
        engine::Log::Warning("RecruitingManagerPage: the offline manager's description has no '|'");
        return des;
    }
    // Only the first '|' is replaced and the text on both sides is kept: "up to | hours" with 3
    // hours becomes "up to 3 hours".
    return des.substr(0, bar) + std::to_string(OfflineHours()) + des.substr(bar + 1);
}

// ---- Life cycle ----

void RecruitingManagerPage::Awake() {
    const std::vector<engine::Ref<engine::SceneObject>>* points[] = {&wayPoints0, &wayPoints1, &wayPoints2};
    for (int i = 0; i <= moveMaxIndex; ++i) {
        NewNPCBase* figure =
            NPCManager::GetInstance().NewEntrance(kFigures[i], nullptr, nullptr, "1", "1", 1, false, true, "");
        // A manager without a figure keeps an empty entry in managerControls, so Update tests the
        // entry before using it. The other managers are still set up.
        if (!figure) {
            engine::Log::Error("RecruitingManagerPage: no figure for manager " + std::to_string(i + 1));
            continue;
        }
        engine::Transform& root = figure->transform();
        // The parent comes first, so that the scale, angles and position set below are local to
        // figureParent.
        if (engine::SceneObject* parent = figureParent.Get()) root.SetParent(&parent->transform(), false);
        root.SetLocalScale({kFigureScale[i], kFigureScale[i], kFigureScale[i]});
        root.SetLocalEulerAngles({0, 180, 0});
        auto& control = root.gameObject().AddComponent<ManagerControl>();
        const auto& list = *points[i];
        if (list.size() < 3) engine::Log::Error("RecruitingManagerPage: manager " + std::to_string(i + 1) + " lacks way points");
        // Copies the way points that exist when the list is short. The home position below needs
        // the third one and is left alone without it.
        for (size_t p = 0; p < 3 && p < list.size(); ++p) control.endTf[p] = list[p];
        control.newNpcBase = figure;
        if (list.size() >= 3)
            if (engine::SceneObject* home = list[2].Get()) root.SetLocalPosition(home->transform().LocalPosition());
        managerControls[i] = &control;
    }
    if (UiMainInterface* view = View()) view->SelectMapSetCanvas(true);
}

void RecruitingManagerPage::Start() {
    // The listeners hold this reference instead of the bare pointer, so a click or a finished
    // slide that comes after the page is gone does nothing.
    engine::Ref<RecruitingManagerPage> self(this);
    auto bind = [&](const char* path, std::function<void(RecruitingManagerPage&)> action) {
        engine::Transform* node = transform().Find(path);
        auto* button = node ? node->gameObject().GetComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::Error(std::string("RecruitingManagerPage: no button ") + path);
            return;
        }
        button->onClick.AddListener([self, action] {
            if (RecruitingManagerPage* p = self.Get()) action(*p);
        });
    };
    bind("content/CloseButton", [](RecruitingManagerPage& p) { p.OnClickClosed(); });
    bind("content/leftButton", [](RecruitingManagerPage& p) { p.ChangeManager(-1); });
    bind("content/rightButton", [](RecruitingManagerPage& p) { p.ChangeManager(1); });
    if (engine::Transform* camera = transform().Find("content/Camera")) {
        view_ = camera->gameObject().GetComponent<engine::RectTransform>();
        // The slide target starts from where the template put the view; ChangeManager adds its
        // offsets to this value, not to the position reached on screen.
        if (engine::RectTransform* rect = view_.Get()) curMovePos = rect->anchoredPosition;
    }
    ShowManager(curMoveIndex);
    SetArrows();
    PrintBoard();
    if (UiMainInterface* view = View()) view->BottomUiActive(false);
}

void RecruitingManagerPage::Update() {
    if (typingPhase_ != 0) Type(engine::Time::DeltaTime());
    const int i = curMoveIndex;
    // The flag makes the block below run once per manager. ShowManager already sets it for a
    // manager held when it is shown, so this is reached when the manager is obtained while on
    // view.
    if (isBuy[i] || !GlobalDataManater::Instance().HaveManagerOf(i + 1)) return;
    isBuy[i] = true;
    Show(informationBoardTf.Get(), false);
    if (ManagerControl* control = managerControls[i].Get()) control->SetCurAnimatorPlay();
}

// ---- Managers ----

void RecruitingManagerPage::IsBuyManager() {
    for (int i = 0; i <= moveMaxIndex; ++i)
        if (GlobalDataManater::Instance().HaveManagerOf(i + 1)) isBuy[i] = true;
}

void RecruitingManagerPage::ShowManager(int index) {
    const char* lower[] = {"slogan", "title", "name"};
    // The lower panel takes slogan, title, name and description in that order. The description
    // goes through Description because the offline manager's hours have to be filled in.
    for (size_t k = 0; k < lowerPropertyText.size() && k < 4; ++k)
        SetText(lowerPropertyText[k], k < 3 ? ManagerText(index, lower[k]) : Description(index));
    const char* top[] = {"skill", "school", "exp"};
    // The board's first text repeats the name just written to the lower panel, so the lower texts
    // must be filled first. Skill, school and experience follow in slots 1 to 3, which is why the
    // key index is k - 1.
    if (!topPropertyText.empty()) SetText(topPropertyText[0], lowerPropertyText.size() > 2 ? TextOf(lowerPropertyText[2]) : "");
    for (size_t k = 1; k < topPropertyText.size() && k < 4; ++k) SetText(topPropertyText[k], ManagerText(index, top[k - 1]));
    if (engine::Transform* ico = transform().Find("content/ManagerAttributeItem/Bg/managerBg/managerIco"))
        if (auto* image = ico->gameObject().GetComponent<engine::Image>()) {
            ServiceUpManage* hud = ServiceUpManage::instance.Get();
            // Without the hud or its atlas the sprite is cleared, so the previous manager's
            // picture does not stay beside the new texts.
            image->sprite = hud && hud->CurSpAtlas ? hud->CurSpAtlas->GetSprite(managerPicture[index]) : std::nullopt;
            image->SetNativeSize();
        }
    if (GlobalDataManater::Instance().HaveManagerOf(index + 1)) isBuy[index] = true;
}

void RecruitingManagerPage::SetArrows() {
    if (engine::Transform* left = transform().Find("content/leftButton")) left->gameObject().SetActive(curMoveIndex != 0);
    if (engine::Transform* right = transform().Find("content/rightButton"))
        right->gameObject().SetActive(curMoveIndex != moveMaxIndex);
}

void RecruitingManagerPage::ChangeManager(int step) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    const int next = curMoveIndex + step;
    // A step is ignored while a slide runs and at both ends, though the button sound has already
    // played by then.
    if (isMove || next < 0 || next > moveMaxIndex) return;
    // PrintBoard returns at once while a text is being typed, so the old run has to be ended here
    // for the new manager's board to start.
    StopTyping();
    curMoveIndex = next;
    // Steps add up on the stored target: two steps right from x = 0 lead to 260 and then 520.
    curMovePos.x += cameraOffsetVal * static_cast<float>(step);
    if (engine::RectTransform* rect = view_.Get()) {
        // Set only when there is a view to slide, since nothing but the end of the slide clears
        // it; otherwise the arrows would stay blocked.
        isMove = true;
        engine::Ref<RecruitingManagerPage> self(this);
        engine::Tweens::AnchorPos(*rect, curMovePos, SlideSeconds).OnComplete([self] {
            if (RecruitingManagerPage* p = self.Get()) p->isMove = false;
        });
    }
    ShowManager(curMoveIndex);
    SetArrows();
    PrintBoard();
}

// ---- The typed board ----
// Driven by the frame time with the remainder carried over, so that the delays and the
// character rate hold whatever the frame length.

void RecruitingManagerPage::StopTyping() {
    typingPhase_ = 0;
    isTextPrintComplete = true;
}

void RecruitingManagerPage::PrintBoard() {
    // A run in progress is left alone; a caller that wants a fresh one calls StopTyping first.
    if (!isTextPrintComplete) return;
    isTextPrintComplete = false;
    Show(informationBoardTf.Get(), false);
    // The texts are hidden but keep their contents, which BeginText needs. It shows them again one
    // at a time.
    for (const auto& t : topPropertyText)
        if (engine::Text* text = t.Get()) text->gameObject().SetActive(false);
    typingPhase_ = 1;
    typingTime_ = 0;
}

void RecruitingManagerPage::BeginText(int index) {
    printIndex = index;
    printAt_ = 0;
    // An index past the end is allowed: Type passes the count after the last text and then stops.
    // A missing text leaves printText empty, so Type skips it without spending time.
    engine::Text* text = index < static_cast<int>(topPropertyText.size()) ? topPropertyText[index].Get() : nullptr;
    // The full text is copied before the component is cleared; from here on printText is the only
    // complete copy.
    printText = text ? text->text : std::string();
    if (!text) return;
    text->text.clear();
    text->gameObject().SetActive(true);
}

void RecruitingManagerPage::Type(float dt) {
    // A long frame can pass through several phases. With 0.52 s at the start, the two delays of
    // 0.2 leave 0.12, enough for two characters of 0.05, and 0.02 is carried to the next frame.
    typingTime_ += dt;
    if (typingPhase_ == 1) {
        if (typingTime_ < BoardDelay) return;
        typingTime_ -= BoardDelay;
        Show(informationBoardTf.Get(), true);
        typingPhase_ = 2;
    }
    if (typingPhase_ == 2) {
        if (typingTime_ < BoardDelay) return;
        typingTime_ -= BoardDelay;
        typingPhase_ = 3;
        BeginText(0);
    }
    const int count = static_cast<int>(topPropertyText.size());
    while (typingPhase_ == 3) {
        // Reached when there are no texts at all or when the last one is empty or missing. It also
        // keeps the access to topPropertyText below in range.
        if (printIndex >= count) {
            StopTyping();
            return;
        }
        if (printAt_ >= printText.size()) {
            // An empty text is done at once; a typed one moves on when its last character shows.
            BeginText(printIndex + 1);
            continue;
        }
        if (typingTime_ < CharacterSeconds) return;
        typingTime_ -= CharacterSeconds;
        // Adds a whole UTF-8 character at a time, so the text on screen never ends in the middle
        // of one. If the source is cut short, substr stops at its end and printAt_ may pass the
        // size, which the >= tests allow for.
        const size_t len = CharLength(static_cast<unsigned char>(printText[printAt_]));
        if (engine::Text* text = topPropertyText[printIndex].Get()) text->text += printText.substr(printAt_, len);
        printAt_ += len;
        // Ends the run with the last character itself, so isTextPrintComplete does not wait for
        // another frame.
        if (printAt_ >= printText.size() && printIndex == count - 1) StopTyping();
    }
}

// ---- Closing ----

void RecruitingManagerPage::OnClickClosed() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud) {
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
    }
    // Undoes what Awake and Start set on the main interface: the map canvas switch and the hidden
    // bottom bar.
    UiMainInterface* view = View();
    if (view) view->SelectMapSetCanvas(false);
    if (engine::Camera* cam = engine::Camera::Main()) cam->farClipPlane = 1000;
    if (view) view->BottomUiActive(true);
    // With a hud the closing is handed over under the page's name; without one the page destroys
    // its own object.
    if (hud) hud->EscTaskManagement("recruitingManagerPage");
    else engine::SceneObject::Destroy(&gameObject());
}
