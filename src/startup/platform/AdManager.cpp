/*
 * Links the game with its host platform for sign-in, rewarded ads, sharing and event tracking, and
 * hands a finished sign-in to the server connection. Requests leave through HostBridge; answers
 * return by method name to OnHostCallback, which passes them to their handlers. A sign-in passes
 * through Login, SignInCallback and LoginCallback, and LoginServer reaches the same last step over
 * HTTP. Members carry what an answer does not repeat: the account, the login type, the ad last
 * clicked and whether a share reward is still owed. Awake has to run before a host answer arrives,
 * because it installs the receiver.
 */
#include "startup/platform/AdManager.h"

#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "core/ReplyFields.h"
#include "core/ServerJson.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Strings.h"
#include "engine/host/HostBridge.h"
#include "engine/host/SystemBrowser.h"
#include "engine/net/HttpClient.h"
#include "startup/LoadingHubWindow.h"
#include "startup/net/SocketManager.h"
#include "startup/net/SocketMessage.h"

ENGINE_COMPONENT(AdManager, FIELD(DebugAD), FIELD(EnableTradPlus), FIELD(DebugMod), FIELD(TrackEventWithValue),
                 FIELD(ShowHideUIBtn), FIELD(AdIdNames), FIELD(LoginServerUrl));

namespace {

using Json = nlohmann::ordered_json;

// Preference holding the guest device id. Login creates it once and reuses it; LoginCallback
// deletes it after a sign-in that carries an account.
constexpr char kGuidKey[] = "GUID";
constexpr char kLoginSdkKey[] = "LoginSdk";
constexpr char kShareReward[] = "7009";
constexpr char kRedacted[] = "<redacted>";
constexpr size_t kMaxTokenLength = 4096;

// The ad analytics names by AdEventId; empty: the placement is not tracked.
constexpr const char* kAdEventNames[] = {"adSponsorGet", "adVIPGuestGet", "adTouristTaxi", "", "",
                                         "adOfflineIncome2x", "adRoomClean", "adBuildTimeReduce", "adShopFreeChest",
                                         "adDawnGet"};

void Fire(std::string_view name, const std::vector<std::any>& args = {}) {
    MsgDispatcher::GetInstance().Fire(name, args);
}

std::string UiText(const std::string& key) {
    return LocalizationManager::Instance().GetExcelValue("UILanguage", "name", key);
}

void Tip(const std::string& text) { Fire(GameEvents::Msg_Tips, {text}); }

// A device id: 32 lower-case hexadecimal digits without separators.
std::string NewDeviceId() {
    std::string id;
    for (char c : engine::Platform::NewGuid())
        if (c != '-') id += c;
    return engine::AsciiLower(id);
}

// Writes compact JSON on one line. The replace handler puts U+FFFD in place of invalid UTF-8,
// where the default handler would throw in the middle of logging or tracking.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool ContainsToken(const std::string& key) {
    return engine::AsciiLower(key).find("token") != std::string::npos;
}

// Replaces the whole value under a matching key, even an object or array, so nothing nested below
// it remains. Other members are searched recursively: in {"data":{"url":"u","token":"t"}} only "t"
// is replaced.
void RedactTokens(Json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (ContainsToken(key))
                member = kRedacted;
            else
                RedactTokens(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value) RedactTokens(element);
    }
}

// The sign-in reply as it may be logged: every token member redacted; text that is not JSON
// may hold anything, so only its size is written.
std::string LoggedReply(const std::string& reply) {
    // These are the two failure replies LoginCallback tests for; they carry no token, so they are
    // logged as they are.
    if (reply.empty() || reply == "0") return reply;
    // Bounded in depth and size, since redacting and writing walk the value recursively.
    std::optional<Json> json = ReplyFields::Parse(reply);
    if (!json) return "(not JSON, " + std::to_string(reply.size()) + " bytes)";
    RedactTokens(*json);
    return Dump(*json);
}

// host ":" port, as the server connection reads it.
bool ValidServerAddress(const std::string& url) {
    // Exactly one colon, with something before it, is accepted. "host1:9000" passes; ":9000",
    // "host1" and an address with a scheme in front, which brings a second colon, do not.
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || url.find(':', colon + 1) != std::string::npos) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    std::string port = url.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    // Cannot throw, since the text is one to five digits by now and at most 99999. The range test
    // then refuses 0 and 65536 upwards; leading zeros are accepted, so "00080" counts as 80.
    int value = std::stoi(port);
    return value >= 1 && value <= 65535;
}

// The token becomes one field of the "7001" line: a blank, CR or LF in it would cut the line.
bool ValidToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    for (char c : token) {
        unsigned char b = static_cast<unsigned char>(c);
        // Lets 0x21 to 0x7e through. Besides blanks and control characters this refuses DEL and
        // the bytes of non-ASCII UTF-8 text.
        if (b <= 0x20 || b >= 0x7f) return false;
    }
    return true;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A blank is 0x20:
// its high half gives '2' and its low half '0', so "a b" becomes "a%20b".
std::string PercentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || b == '-' || b == '_' || b == '.' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    return out;
}

bool IsHttpAddress(const std::string& url) {
    auto starts = [&](const char* prefix) {
        std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Without a connection this only logs. needShareReward stays set in ShareCallback's case, so a
// later Msg_Reconnect tries again.
void SendShareReward() {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("AdManager: no server connection; the share reward is not asked for");
        return;
    }
    socket->SendMsg({kShareReward, " "});
}

// Holds a Ref instead of a pointer because the component may be destroyed during the wait; Get()
// is then null and nothing is touched.
engine::Routine ClearClickingAd(engine::Ref<AdManager> self) {
    // Scaled time: the guard holds while game time stands still.
    co_yield engine::WaitSeconds{1};
    if (AdManager* ads = self.Get()) ads->clickingAd = false;
}

}  // namespace

void AdManager::Awake() {
    instance = engine::Ref<AdManager>(this);
    if (!gameObject().ParentObject()) engine::SceneObject::KeepAcrossLoads(&gameObject());
    engine::Ref<AdManager> self(this);
    // The bridge keeps this function beyond the call, so it captures a Ref rather than `this`; a
    // callback that arrives after destruction is logged and dropped.
    engine::HostBridge::Current().SetReceiver([self](const std::string& method, const std::string& payload) {
        if (AdManager* ads = self.Get())
            ads->OnHostCallback(method, payload);
        else
            engine::Log::Warning("host callback " + method + " dropped: the ad manager is gone");
    });
}

void AdManager::Start() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_Reconnect, this); }

void AdManager::OnDestroy() {
    MsgDispatcher::GetInstance().UnSubscribe(this);
    // If another AdManager has woken since, instance and the receiver already belong to it, and
    // clearing them here would cut it off from the host.
    if (instance.Get() == this) {
        instance.Reset();
        engine::HostBridge::Current().SetReceiver(nullptr);
    }
}

bool AdManager::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName == GameEvents::Msg_Reconnect) ShareRewardResend();
    return false;
}

// Method names are matched exactly, case included. The two FaceBookEventCallback names are
// accepted without action so that they do not raise the unknown-callback warning.
void AdManager::OnHostCallback(const std::string& method, const std::string& payload) {
    if (method == "SignInCallback")
        SignInCallback(payload);
    else if (method == "LoginCallback")
        LoginCallback(payload);
    else if (method == "AdButtonCallBack")
        AdButtonCallBack(payload);
    else if (method == "AdStateChange")
        AdStateChange(payload);
    else if (method == "ShareCallback")
        ShareCallback(payload);
    else if (method == "FaceBookEventCallback1" || method == "FaceBookEventCallback2")
        return;
    else
        engine::Log::Warning("AdManager: unknown host callback \"" + method + "\" ignored");
}

void AdManager::Login(int acountType) {
    LoadingHubWindow::Instance().Show();
    std::string deviceId;
    if (engine::Prefs::HasKey(kGuidKey)) {
        deviceId = engine::Prefs::GetString(kGuidKey);
    } else {
        // Stored before the host is called, so a guest sign-in that fails or is repeated presents
        // the same id again.
        deviceId = NewDeviceId();
        engine::Prefs::SetString(kGuidKey, deviceId);
    }
    // Account types other than 1 are sent as "0".
    LoginType = acountType == 1 ? "1" : "0";
    engine::HostBridge::Current().CallSecret("Signin", {LoginType, deviceId});
}

void AdManager::SignInCallback(const std::string& acount) {
    // Kept for LoginCallback, which uses the account text itself as the preference key that marks
    // it as seen.
    curAcount = acount;
    std::string deviceId;
    // An account seen here before is validated without a device id.
    if (!engine::Prefs::HasKey(acount))
        deviceId = engine::Prefs::HasKey(kGuidKey) ? engine::Prefs::GetString(kGuidKey) : NewDeviceId();
    // LoginCallback tests this value, so a validated account sets the kLoginSdkKey flag even if
    // Login had started with type "1".
    LoginType = "0";
    engine::HostBridge::Current().CallSecret("SignInValidate", {deviceId});
}

void AdManager::LoginCallback(const std::string& responseData) {
    LoadingHubWindow::Instance().Hide();
    engine::Log::Info("logincallback:" + LoggedReply(responseData));
    // Only these replies also drop the server connection; a malformed reply further down leaves it
    // as it is and shows the tip.
    if (responseData.empty() || responseData == "0") {
        Tip(UiText(UiTextKeys::loginErrorText));
        if (SocketManager* socket = SocketManager::instance.Get()) socket->Disconnect();
        return;
    }
    Json json = ReplyFields::Parse(responseData).value_or(Json());
    const Json* result = ServerJson::Member(json, "result");
    const Json* data = result ? ServerJson::Member(*result, "data") : nullptr;
    if (!data || !data->is_object()) {
        engine::Log::Warning("logincallback: the sign-in reply holds no result.data object");
        Tip(UiText(UiTextKeys::loginErrorText));
        return;
    }
    const Json* urlValue = ServerJson::Member(*data, "url");
    const Json* tokenValue = ServerJson::Member(*data, "token");
    std::string url = urlValue ? ServerJson::Text(*urlValue) : std::string();
    std::string token = tokenValue ? ServerJson::Text(*tokenValue) : std::string();
    // Checked whole before anything is stored, so a bad reply changes nothing.
    if (!ValidServerAddress(url)) {
        engine::Log::Warning("logincallback: the sign-in reply's server address is not host:port");
        Tip(UiText(UiTextKeys::loginErrorText));
        return;
    }
    if (!ValidToken(token)) {
        engine::Log::Warning("logincallback: the sign-in reply's token is empty, too long or not printable");
        Tip(UiText(UiTextKeys::loginErrorText));
        return;
    }
    // Looked up before the preferences change: with no connection to use, the account is not
    // marked as seen and the guest id is kept.
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("logincallback: no server connection to log in with");
        return;
    }
    if (!curAcount.empty()) {
        engine::Prefs::SetString(curAcount, "1");
        // The next guest sign-in gets a new device id.
        engine::Prefs::DeleteKey(kGuidKey);
    }
    // The address and token go in first and the line last, because the next drain may act on the
    // line and needs both in place.
    socket->SetIp(url);
    socket->SetCurSdkToken(token);
    socket->AddMessage(SocketMessage::Net_LoginSdkDone);
    if (LoginType == "0") engine::Prefs::SetInt(kLoginSdkKey, 1);
}

// The guid is taken by value because the routine outlives the call: a reference could dangle once
// co_yield suspends it. For the same reason the component is reached through a Ref after the wait.
engine::Routine AdManager::LoginServer(std::string guid) {
    engine::Ref<AdManager> self(this);
    engine::Engine* eng = engine::Engine::Current();
    std::string base = LoginServerUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The HTTP client also reads local files; only a web address may be asked.
    if (!eng || !IsHttpAddress(base)) {
        engine::Log::Error("LoginServer: the login endpoint is not an http or https address");
        co_return;
    }
    std::string query = "/login?atype=5&id_cellphone=";
    std::string url = base + query + PercentEncode(guid) + "&g=2";
    // Mirrors url with the device id replaced, so the error line below can name the endpoint
    // without writing the id to the log.
    std::string logged = base + query + kRedacted + "&g=2";
    engine::HttpRequestPtr request = eng->Http().Get(url, 10);
    co_yield request;
    AdManager* ads = self.Get();
    if (!ads) co_return;
    bool failed = request->isNetworkError || request->isTimeout || !request->error.empty() || request->status < 200 ||
                  request->status >= 300;
    if (failed) {
        // With no error text the status stands in, so a 404 is logged as "HTTP 404" followed by
        // the redacted address.
        std::string error = !request->error.empty() ? request->error : "HTTP " + std::to_string(request->status);
        engine::Log::Error(error + ":" + logged);
        co_return;
    }
    ads->LoginCallback(request->body);
}

void AdManager::AdButtonClick(AdEventId Adid) {
    // Returns before _curRewardId changes, so a second click cannot turn the running ad's reward
    // into another placement's.
    if (clickingAd) {
        engine::Log::Info("AdManager: an ad was requested less than a second ago; ignored");
        return;
    }
    clickingAd = true;
    if (!StartRoutine(ClearClickingAd(engine::Ref<AdManager>(this)))) {
        // Without its timer the guard would never clear.
        engine::Log::Warning("AdManager: the ad guard could not start; it stays off");
        clickingAd = false;
    }
    _curRewardId = Adid;
    // Reports success at once without asking the host, so the reward path can be exercised with no
    // ad shown.
    if (DebugAD) {
        AdButtonCallBack("0");
        return;
    }
    if (EnableTradPlus) return;
    int index = static_cast<int>(Adid);
    // The names are a component setting and may be fewer than the enum's values: with nine names,
    // Reward_skipNight (9) stops here instead of reading past the end.
    if (index < 0 || static_cast<size_t>(index) >= AdIdNames.size()) {
        engine::Log::Error("AdButtonClick: no placement name for ad " + std::to_string(index));
        return;
    }
    engine::HostBridge::Current().Call("AdButton", {AdIdNames[static_cast<size_t>(index)]});
}

void AdManager::AdButtonCallBack(const std::string& state) {
    if (state == "0") {
        // The host's answer names no placement, so the last one clicked is used. It goes out as an
        // int because std::any is read back by exact type: a listener casting to int would fail on
        // an AdEventId.
        Fire(GameEvents::Msg_AdDoneCallback, {static_cast<int>(_curRewardId), 0});
        TrackAdEvent(true);
    } else {
        TrackAdEvent(false);
    }
}

// The payload is ignored; each call counts as an incomplete ad for the last placement clicked.
void AdManager::AdStateChange(const std::string&) {
    Tip(UiText(UiTextKeys::ADNotReady));
    TrackAdEvent(false);
}

void AdManager::LikeButtonClick() { engine::HostBridge::Current().Call("Appraise", {}); }

void AdManager::Share() { engine::HostBridge::Current().Call("Share", {}); }

void AdManager::ShareCallback(const std::string& result) {
    if (result != "1") {
        // Results other than "1" are themselves the text shown to the player.
        Tip(result);
        return;
    }
    engine::Prefs::SetInt(SHOWAPPRAISE_KEY, 1);
    if (GlobalDataManater::Instance().ShareTimes != 0) return;
    // Set before sending, so a request that gets lost is repeated at each Msg_Reconnect until
    // ShareRewardDone clears it or ShareTimes is no longer 0.
    needShareReward = true;
    SendShareReward();
}

void AdManager::ShareRewardDone() { needShareReward = false; }

void AdManager::ShareRewardResend() {
    if (GlobalDataManater::Instance().ShareTimes == 0 && needShareReward) SendShareReward();
}

void AdManager::OpenUserterm() { engine::SystemBrowser::Open(UiText(UiTextKeys::UserTermURL)); }

void AdManager::OpenPrivatePage() { engine::SystemBrowser::Open(UiText(UiTextKeys::PrivateURL)); }

// Exceptions end here, so a tracking failure does not interrupt the purchase, upgrade or ad
// handling that reported the event.
void AdManager::TrackEvent(const std::string& name, const std::string& data) {
    try {
        engine::HostBridge::Current().Call("TrackEvent", {name, data});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("trackevent error: ") + e.what());
    } catch (...) {
        engine::Log::Error("trackevent error");
    }
}

void AdManager::TrackAdEvent(bool success) {
    int id = static_cast<int>(_curRewardId);
    // 9 is the last index of kAdEventNames; a new placement needs an entry there and a higher
    // bound here. Placements 3 and 4 have empty names and stop at the next check.
    if (id < 0 || id > 9) return;
    std::string name = kAdEventNames[id];
    if (name.empty()) return;
    // Without values the same event is sent whether or not the ad was completed. With them,
    // placement 1 finished gives "adWatch" with adUnit "adVIPGuestGet" and adComplete "complete".
    if (!TrackEventWithValue) {
        TrackEvent(name, "");
        return;
    }
    Json value = Json::object();
    value["adUnit"] = name;
    value["adComplete"] = success ? "complete" : "incomplete";
    TrackEvent("adWatch", Dump(value));
}

void AdManager::TrackGemBuyEvent(const std::string& eventName) {
    if (!TrackEventWithValue) {
        TrackEvent(eventName, "");
        return;
    }
    Json value = Json::object();
    value["gemUnit"] = eventName;
    TrackEvent("gemBuy", Dump(value));
}

void AdManager::TrackOneTimeEvent(const std::string& name, const std::string& data) {
    if (engine::Prefs::HasKey(name)) return;
    // The event name doubles as the preference key, so it must differ from other keys such as
    // "GUID". It is marked before sending, so an event whose sending fails is not tried again.
    engine::Prefs::SetString(name, "1");
    TrackEvent(name, data);
}

void AdManager::TrackUpgrade(const std::string& areaName, const std::string& itemId, const std::string& goodsName,
                             int level) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // The scene table's name is itself a key, which the language table below turns into the text
    // that is reported.
    std::string sceneName = tables.GetValue("Scene", GlobalDataManater::Instance().CurMapId(), "name");
    Json value = Json::object();
    value["map"] = LocalizationManager::Instance().GetExcelValue("Launguage", "name", sceneName);
    value["area"] = areaName;
    value["facility"] = goodsName;
    value["level"] = std::to_string(level);
    TrackEvent("facilityUpgrade", Dump(value));
    std::string cameraItem = tables.GetValue("TaskData", "1", "associat_id");
    // The empty check matters: if the table had no value, an empty itemId would otherwise match it
    // and use up the one-time event.
    if (!cameraItem.empty() && itemId == cameraItem) TrackOneTimeEvent("ftue_40_cameraUpgrade", "");
}
