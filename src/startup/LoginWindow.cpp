/*
 * Turns bus messages into what the start screen shows. Awake subscribes the window and hooks up
 * the buttons, OnMsgHandler sends each message to one of the Show or Update methods, and OnDestroy
 * undoes both. Arguments arrive as std::any and are brought to text or float first, so senders may
 * pass numbers or texts. The panels follow the messages: download texts open the download panel,
 * the download's end swaps it for the loading panel, and a login hides the login panel.
 */
#include "startup/LoginWindow.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/LocalizationManager.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "startup/UpdateManager.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"

ENGINE_COMPONENT(LoginWindow, FIELD(m_guestBtn), FIELD(m_menberBtn), FIELD(m_loginPanel), FIELD(m_downloadPanel),
                 FIELD(m_downloadTips), FIELD(m_downloadSlider), FIELD(m_downloadProgress), FIELD(m_loadingPanel),
                 FIELD(m_loadingSlider), FIELD(m_loadingProgress));

namespace {

// Awake and OnDestroy both walk this list, so the two stay matched. A message added here also
// needs a branch in OnMsgHandler, or it arrives and does nothing.
const char* const kMessages[] = {GameEvents::msg_UnpackFinish,      GameEvents::Msg_ShowLoadingContent,
                                 GameEvents::Msg_DownloadProgress,  GameEvents::Msg_DownloadFinish,
                                 GameEvents::Msg_Login,             GameEvents::Msg_LoadingProgress,
                                 GameEvents::Msg_CheckUpdateFinish, GameEvents::Msg_ShowUnpackTips,
                                 GameEvents::Msg_ShowDownloadSize};

// A bus argument as text: texts as they are, numbers in their shortest decimal form.
std::string ArgText(const std::any& a) {
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    char buf[32];
    std::to_chars_result r{};
    // any_cast matches the exact stored type: a bool, a char pointer or an unsigned number fits
    // none of these and becomes an empty text.
    if (const auto* i = std::any_cast<int>(&a)) r = std::to_chars(buf, buf + sizeof buf, *i);
    else if (const auto* l = std::any_cast<int64_t>(&a)) r = std::to_chars(buf, buf + sizeof buf, *l);
    else if (const auto* d = std::any_cast<double>(&a)) r = std::to_chars(buf, buf + sizeof buf, *d);
    else if (const auto* f = std::any_cast<float>(&a)) r = std::to_chars(buf, buf + sizeof buf, *f);
    else return "";
    return std::string(buf, r.ptr);
}

float ArgFloat(const std::any& a) {
    if (const auto* f = std::any_cast<float>(&a)) return *f;
    if (const auto* d = std::any_cast<double>(&a)) return static_cast<float>(*d);
    if (const auto* i = std::any_cast<int>(&a)) return static_cast<float>(*i);
    // Anything else goes by way of its text, so an int64_t 7 becomes "7" and then 7.
    return ExtensionString::ToFloat(ArgText(a));
}

std::string Fixed(float value, int decimals) {
    // A float has at most 39 digits before the point, so with the one or two decimals asked for
    // here the text fits. 3.5 with two decimals gives "3.50".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}

// References that the template left unset are skipped, here and in ShowOwner, so a screen without
// one of the parts still works.
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* obj = o.Get()) obj->SetActive(on);
}
template <class T>
void ShowOwner(const engine::Ref<T>& c, bool on) {
    if (T* comp = c.Get()) comp->gameObject().SetActive(on);
}

}  // namespace

void LoginWindow::Awake() {
    if (engine::Button* b = m_guestBtn.Get()) guestListener_ = b->onClick.AddListener([this] { ShowLogin(); });
    if (engine::Button* b = m_menberBtn.Get())
        memberListener_ = b->onClick.AddListener([] {
            if (AdManager* ads = AdManager::instance.Get()) ads->Login(0);
        });
    for (const char* msg : kMessages) MsgDispatcher::GetInstance().Subscribe(msg, this);
}

void LoginWindow::OnDestroy() {
    // The end of a download has already dropped two of these messages, so UnSubscribe has to
    // accept a message without a subscription.
    for (const char* msg : kMessages) MsgDispatcher::GetInstance().UnSubscribe(msg, this);
    if (engine::Button* b = m_guestBtn.Get(); b && guestListener_ >= 0) b->onClick.RemoveListener(guestListener_);
    if (engine::Button* b = m_menberBtn.Get(); b && memberListener_ >= 0) b->onClick.RemoveListener(memberListener_);
}

// Tries the path from this object first and searches the whole tree only if that finds nothing. A
// child that Find does find but that has no Text gives null without a search; callers must check
// for null.
engine::Text* LoginWindow::ChildText(const char* name) const {
    engine::Transform* t = transform().Find(name);
    if (!t) {
        // Named children may sit deeper in the screen's template.
        engine::Text* found = nullptr;
        gameObject().VisitTree(true, [&](const engine::SceneObject& o) {
            // An object of the right name without a Text leaves found null, so the search goes on
            // to the next one of that name.
            if (o.Name() == name) found = o.GetComponent<engine::Text>();
            return found == nullptr;
        });
        return found;
    }
    return t->gameObject().GetComponent<engine::Text>();
}

bool LoginWindow::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::msg_UnpackFinish) {
        if (engine::Text* tips = ChildText("Text_unPackTips")) tips->gameObject().SetActive(false);
        ShowLogin();
    } else if (msgName == GameEvents::Msg_ShowUnpackTips) {
        ShowUnpackTips();
    } else if (msgName == GameEvents::Msg_DownloadProgress) {
        // The argument count tells the two senders apart. Exactly four are a download: tip, size
        // done, total size, speed. Any other filled list is unpacking, of which only the first
        // text is shown.
        if (args.size() == 4) {
            ShowDownloadTips(ArgText(args[0]));
            UpdateDownloadProgress(ArgText(args[1]), ArgText(args[2]), ExtensionString::ToInt(ArgText(args[3])));
        } else if (!args.empty()) {
            ShowUnpackProgress(ArgText(args[0]));
        }
    } else if (msgName == GameEvents::Msg_ShowLoadingContent) {
        if (!args.empty()) ShowDownloadTips(ArgText(args[0]));
    } else if (msgName == GameEvents::Msg_CheckUpdateFinish) {
        StartRoutine(ShowGameTips());
    } else if (msgName == GameEvents::Msg_ShowDownloadSize) {
        ShowDownloadSize(args.empty() ? 0.f : ArgFloat(args[0]));
    } else if (msgName == GameEvents::Msg_DownloadFinish) {
        // Dropped before the panels are swapped: a late tip or progress message would switch the
        // download panel on again over the loading panel.
        MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_ShowLoadingContent, this);
        MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_DownloadProgress, this);
        ShowLoading();
    } else if (msgName == GameEvents::Msg_LoadingProgress) {
        // Accepts numbers or number texts and cuts off their fraction; a message with fewer than
        // two arguments changes nothing.
        if (args.size() >= 2)
            UpdateLoadingProgress(static_cast<int>(ArgFloat(args[0])), static_cast<int>(ArgFloat(args[1])));
    } else if (msgName == GameEvents::Msg_Login) {
        LoginCallback();
    }
    return false;
}

void LoginWindow::ShowLogin() {
    SocketManager* socket = SocketManager::instance.Get();
    // With the Google server type the ad manager does the login and no connection is opened here.
    // With the other types the connection comes first. Without a connection component nothing
    // happens.
    if (socket && socket->CurServerType == static_cast<int>(SocketManager::ServerType::Google)) {
        if (AdManager* ads = AdManager::instance.Get()) ads->Login(1);
        return;
    }
    if (socket) socket->Connect();
}

void LoginWindow::LoginCallback() { Show(m_loginPanel, false); }

void LoginWindow::ShowLoading() {
    engine::Log::Info("showloading");
    Show(m_loadingPanel, true);
    Show(m_downloadPanel, false);
    // The end of unpacking hid this tip; the loading panel needs it again.
    ShowUnpackTips();
}

void LoginWindow::ShowUnpackTips() {
    engine::Text* tips = ChildText("Text_unPackTips");
    if (!tips) return;
    tips->gameObject().SetActive(true);
    const std::string& language = LocalizationManager::Instance().LanguageName();
    // Only these two languages have a text of their own; every other one gets the English text.
    if (language == "Vietnamese")
        tips->text = "Tài nguyên hiện đang được tải, không được tải xuống và không sử dụng dữ liệu.";
    else if (language == "Chinese")
        tips->text = "目前正在加载资源，并非下载，不耗费流量";
    else
        tips->text = "Resources are currently being loaded, not downloading, and do not consume data.";
}

void LoginWindow::ShowDownloadTips(const std::string& text) {
    Show(m_downloadPanel, true);
    if (engine::Text* t = m_downloadTips.Get()) {
        t->gameObject().SetActive(true);
        t->text = text;
    }
}

void LoginWindow::ShowUnpackProgress(const std::string& text) {
    Show(m_downloadPanel, true);
    // Unpacking has one text for everything, shown in the progress field, so a tip left from
    // before must go.
    ShowOwner(m_downloadTips, false);
    if (engine::Text* t = m_downloadProgress.Get()) {
        t->gameObject().SetActive(true);
        t->text = text;
    }
}

// The announced size is not used: the download starts at once, without asking the player.
void LoginWindow::ShowDownloadSize(float) { UpdateManager::Instance().StartDownload(); }

std::string LoginWindow::DownloadProgressText(float done, float total, int speed) {
    // Never shows more than the total: 12 of 10 at speed 1536 reads "1.5M/s(10.00M / 10.00M)".
    // Below 1024 the speed stays whole, as in "900kb/s".
    if (done > total) done = total;
    const std::string speedText = speed >= 1024 ? Fixed(static_cast<float>(speed) / 1024.f, 1) + "M/s"
                                                : std::to_string(speed) + "kb/s";
    return speedText + "(" + Fixed(done, 2) + "M / " + Fixed(total, 2) + "M)";
}

void LoginWindow::UpdateDownloadProgress(const std::string& curSize, const std::string& totalSize, int speed) {
    float done = ExtensionString::ToFloat(curSize);
    const float total = ExtensionString::ToFloat(totalSize);
    // DownloadProgressText limits only its own copy; the bar below needs the limit too. 3.5 of 10
    // sets it to 0.35.
    if (done > total) done = total;
    ShowOwner(m_downloadSlider, true);
    if (engine::Text* t = m_downloadProgress.Get()) {
        t->gameObject().SetActive(true);
        t->text = DownloadProgressText(done, total, speed);
    }
    // A total of 0 would make the bar NaN; nothing to download reads as a full bar.
    if (engine::Slider* s = m_downloadSlider.Get()) s->SetValue(total > 0 ? done / total : 1.f);
}

void LoginWindow::UpdateLoadingProgress(int loadedNum, int totalNum) {
    // A total of 0 counts as finished. The percentage is cut, not rounded: 27 of 43 is 0.627 and
    // shows "62%".
    const float fraction = totalNum != 0 ? static_cast<float>(loadedNum) / static_cast<float>(totalNum) : 1.f;
    if (engine::Slider* s = m_loadingSlider.Get()) s->SetValue(fraction);
    if (engine::Text* t = m_loadingProgress.Get())
        t->text = std::to_string(static_cast<int>(std::trunc(fraction * 100))) + "%";
}

void LoginWindow::ConnectCallback(int success) {
    engine::Log::Info("ShowLogin:" + std::to_string(success));
    // Only the value 1 means connected; any other number is logged as a failure.
    if (success == 1) {
        if (SocketManager* socket = SocketManager::instance.Get()) socket->Login();
    } else {
        LogUtil_dvk::LogSocket("could not connect to server!");
    }
}

engine::Routine LoginWindow::ShowLoadingDelay() {
    // Lets one frame pass before the panels are swapped.
    co_yield engine::NextFrame{};
    Show(m_loginPanel, false);
    Show(m_loadingPanel, true);
}

// Shows one random tip for four seconds, then starts itself again as a new routine. Table and
// language are read anew each round, so a reloaded table or a changed language shows from the next
// tip on. An empty table ends the chain.
engine::Routine LoginWindow::ShowGameTips() {
    const TableData* table = Manager::ExcelDataHelper::Instance().GetTable("GameTips");
    if (!table || table->rowList.empty()) {
        engine::Log::Warning("LoginWindow: the table \"GameTips\" has no rows");
        co_return;
    }
    // The index goes straight into rowList, so the upper bound has to be exclusive.
    const int index = engine::Random::Range(0, static_cast<int>(table->rowList.size()));
    const RowData& row = table->rowList[static_cast<size_t>(index)];
    if (engine::Text* tips = ChildText("Text_tips")) {
        tips->gameObject().SetActive(true);
        // The language name is also the name of the table column that holds the tip.
        tips->text = Manager::ExcelDataHelper::Instance().GetValue(&row, LocalizationManager::Instance().LanguageName());
    }
    co_yield engine::WaitSeconds{4};
    StartRoutine(ShowGameTips());
}
