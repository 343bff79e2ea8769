#include "startup/net/SocketManager.h"

#include <algorithm>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "hud/MessageBoxHelper.h"
#include "startup/LoadingHubWindow.h"
#include "startup/net/SocketMessage.h"
#include "startup/platform/AdManager.h"
#include "casino/RouletteController.h"
#include "core/ReplyFields.h"
#include "tasks/TTaskManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(SocketManager, FIELD(ServerIps), FIELD(ServerPort), FIELD(CurServerType), FIELD(Enable),
                 FIELD(maxPendingBytes), FIELD(maxQueuedLines), FIELD(maxQueuedBytes));

namespace {

constexpr int kGoogle = static_cast<int>(SocketManager::ServerType::Google);

void Fire(std::string_view name, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(name, args); }

std::string UiText(const std::string& key) {
    return LocalizationManager::Instance().GetExcelValue("UILanguage", "name", key);
}

// Each CR reads as a blank; the line is split at every single blank, keeping empty fields.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\r' || c == ' ') {
            out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(std::move(cur));
    return out;
}

std::string ToLowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The received-line log without the account fields of the login reply.
std::string LoggedLine(const std::vector<std::string>& fields) {
    std::string out;
    bool login = !fields.empty() && fields[0] == "a002";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ' ';
        bool secret = login && (i == 4 || i == 5 || i == 7);
        out += secret ? "<redacted>" : fields[i];
    }
    return out;
}

engine::Routine Heartbeat(SocketManager* self) {
    // Real time, so neither the time scale nor a paused game slows the beat.
    while (true) {
        co_yield engine::WaitRealSeconds{10};
        if (self->m_requestHeart) {
            self->Disconnect();
            continue;
        }
        co_yield engine::WaitRealSeconds{20};
        if (self->client && self->client->Connected()) {
            self->SendMsg({SocketMessage::Net_heart, std::to_string(self->m_heartIndex)});
            self->m_requestHeart = true;
            self->m_heartIndex = self->m_heartIndex + 1 >= 10001 ? 0 : self->m_heartIndex + 1;
        } else {
            self->Disconnect();
        }
    }
}

}  // namespace

void SocketManager::Awake() {
    instance = engine::Ref<SocketManager>(this);
    if (!gameObject().ParentObject()) engine::SceneObject::KeepAcrossLoads(&gameObject());
    StartRoutine(Heartbeat(this));
}

void SocketManager::OnDestroy() {
    if (client) client->Close();
    if (instance.Get() == this) instance.Reset();
}

void SocketManager::Init() {
    if (!Enable) {
        SetEnabled(false);
        Fire(GameEvents::Msg_Connection, {true});
        return;
    }
    m_msgList = std::make_shared<LineQueue>();
    m_msgList->maxLines = maxQueuedLines > 0 ? static_cast<size_t>(maxQueuedLines) : 1;
    m_msgList->maxBytes = maxQueuedBytes > 0 ? static_cast<size_t>(maxQueuedBytes) : 1;
    client = std::make_unique<TestStub::Common::Client>();
    client->maxPendingBytes = maxPendingBytes > 0 ? static_cast<size_t>(maxPendingBytes) : 1;
    // The worker holds the queue by ownership, never this component. A server that sends
    // faster than the frames drain is cut off at the bounds: one "error" line goes in beyond
    // them, and the client closes that connection.
    std::weak_ptr<LineQueue> queue = m_msgList;
    client->TaggedMessageHandler = [queue](const std::string& line, uint64_t connection) {
        auto q = queue.lock();
        if (!q) return false;
        size_t lines = 0, bytes = 0;
        {
            std::lock_guard lock(q->mutex);
            if (q->lines.size() < q->maxLines && line.size() <= q->maxBytes - std::min(q->bytes, q->maxBytes)) {
                q->lines.push_back({line, connection});
                q->bytes += line.size();
                return true;
            }
            lines = q->lines.size();
            bytes = q->bytes;
            q->lines.push_back({"error\rtoo many received lines waiting\rSocketManager.OnMessage", connection});
        }
        LogUtil_dvk::LogSocket("received lines not handled in time (" + std::to_string(lines) + " lines, " +
                               std::to_string(bytes) + " bytes waiting): connection closed");
        return false;
    };
}

void SocketManager::Connect() {
    if (!client) return;
    LoadingHubWindow::Instance().Show();
    if (CurServerType != kGoogle) {
        size_t route = static_cast<size_t>(CurServerType);
        if (CurServerType < 0 || route >= ServerIps.size() || route >= ServerPort.size()) {
            engine::Log::Error("Connect: no server entry for route " + std::to_string(CurServerType));
            return;
        }
        client->BeginConnect(ServerIps[route], ServerPort[route]);
    } else {
        engine::Log::Info("connect:" + serverIp + ",port:" + serverPort);
        client->BeginConnect(serverIp, ExtensionString::ToInt(serverPort));
    }
}

void SocketManager::Login() {
    LoadingHubWindow::Instance().Show();
    engine::Log::Info("Login");
    if (!Enable) {
        Fire(GameEvents::Msg_Login, {true});
        return;
    }
    if (!client) return;
    if (CurServerType == kGoogle)
        SendMsg({"7001", SdkToken});
    else
        SendMsg({SocketMessage::Net_login, engine::Prefs::HasKey("UserAcount_Key")
                                               ? engine::Prefs::GetString("UserAcount_Key")
                                               : std::string(" ")});
}

void SocketManager::SendMsg(std::vector<std::string> datas) {
    if (datas.empty()) {
        engine::Log::Error("SendMsg: a request without an id is not sent");
        return;
    }
    if (m_sent.size() >= kKeptRequests) m_sent.pop_front();
    m_sent.push_back(datas);
    if (!Connected()) {
        Disconnect();
        return;
    }
    const std::string& id = datas[0];
    if (!SocketMessage::IsAutoSendMsg(id)) {
        m_sendMsgType = id;
        LoadingHubWindow::Instance().Show();
    }
    if (id == "7022" || id == "7021") GlobalDataManater::Instance().LastUpgradeTime = 0;
    client->Send(datas);

    // Analytics of diamond spends; a failure here never stops the request.
    try {
        AdManager* ads = AdManager::instance.Get();
        auto at = [&](size_t i) { return i < datas.size() ? datas[i] : std::string(); };
        std::string event;
        if (id == "7051" && at(1) == "0") {
            event = "gemBuildComplete";
        } else if (id == "7052" && at(1) == "1") {
            switch (ExtensionString::ToInt(at(2))) {
                case 0: event = "gemSponsorGet"; break;
                case 1: event = "gemVIPGuestGet"; break;
                case 2: event = "gemTouristTaxi"; break;
                case 5: event = "gemOfflineIncome3x"; break;
                case 6: event = "gemRoomClean"; break;
                case 9: event = "gemDawnGet"; break;
                default: break;
            }
        } else if (id == "7036" && at(1) == "0" && at(2) == "3") {
            event = "gemLegendaryChest";
        } else if (id == "7022") {
            auto& tables = Manager::ExcelDataHelper::Instance();
            std::string itemId = tables.GetValue("SceneAreaFacility", at(2), "itemId");
            if (tables.GetValue("SceneAreaItemLvCost", itemId, "price_type") == "2") event = "gemFacilityItem";
        }
        if (!event.empty() && ads) ads->TrackGemBuyEvent(event);
    } catch (...) {
    }
}

bool SocketManager::Connected() const { return client && client->Connected(); }

void SocketManager::SetIp(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || url.find(':', colon + 1) != std::string::npos) return;
    serverIp = url.substr(0, colon);
    serverPort = url.substr(colon + 1);
}

void SocketManager::OnMessage(const std::string& msg) {
    auto q = m_msgList;
    if (!q) return;
    std::lock_guard lock(q->mutex);
    q->lines.push_back({msg, 0});
    q->bytes += msg.size();
}

void SocketManager::Update() { Drain(); }

size_t SocketManager::QueuedLines() const {
    auto q = m_msgList;
    if (!q) return 0;
    std::lock_guard lock(q->mutex);
    return q->lines.size();
}

void SocketManager::Drain() {
    auto q = m_msgList;
    if (!q) return;
    // Lines are taken out under the lock and dispatched outside it, so a handler that sends
    // (and so may queue an "error" line on this thread) cannot deadlock; lines queued during
    // the dispatch are handled in the same drain.
    for (int round = 0; round < 64; ++round) {
        std::vector<LineQueue::Line> batch;
        {
            std::lock_guard lock(q->mutex);
            batch.swap(q->lines);
            q->bytes = 0;
        }
        if (batch.empty()) return;
        size_t stale = 0;
        for (const auto& line : batch) {
            // A late callback of a connection given up for a newer one may still have queued
            // lines; its "error" line must not end the new connection.
            if (line.connection != 0 && (!client || line.connection != client->ConnectionId())) {
                ++stale;
                continue;
            }
            try {
                HandleMsg(line.text);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("HandleMsg failed on a line: ") + e.what());
            } catch (...) {
                engine::Log::Error("HandleMsg failed on a line");
            }
        }
        if (stale > 0) LogUtil_dvk::LogSocket("lines of an earlier connection dropped: " + std::to_string(stale));
    }
}

void SocketManager::OnApplicationPause(bool paused) {
    m_requestHeart = false;
    isPause = paused;
}

void SocketManager::OnApplicationQuit() {
    if (client) client->Close();
}

void SocketManager::Disconnect() {
    LogUtil_dvk::LogSocket("Disconnect");
    if (!client) return;
    client->Close();
    m_requestHeart = false;
    engine::Engine* e = engine::Engine::Current();
    std::string scene = e ? e->Scenes().ActiveSceneName() : std::string();
    if (scene == "Loading" || scene == "ChangeScene") {
        if (EnterGame) return;
        m_showReconnect = true;
        ShowReconnectBox();
        return;
    }
    if (m_autoReconnectTimes < 0) {
        m_prevTimeScale = engine::Time::TimeScale();
        m_autoReconnectTimes = 0;
        Reconnect();
        return;
    }
    if (m_showReconnect) return;
    m_showReconnect = true;
    m_prevTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    ShowReconnectBox();
}

void SocketManager::ShowReconnectBox() {
    engine::Ref<SocketManager> self(this);
    MessageBoxHelper::Instance().Show(
        UiText("loginErrorText"), UiText("ConnectFail"),
        [self] {
            if (self) self->Reconnect();
        },
        [self] {
            MessageBoxHelper::Instance().Hide();
            if (self) self->CancleReconnect();
        });
}

void SocketManager::Reconnect() {
    LogUtil_dvk::LogSocket("reconnect");
    if (CurServerType != kGoogle) {
        Connect();
        return;
    }
    if (AdManager* ads = AdManager::instance.Get()) ads->Login(engine::Prefs::HasKey("LoginSdk") ? 0 : 1);
}

void SocketManager::CancleReconnect() {
    m_showReconnect = false;
    engine::Time::SetTimeScale(1);
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit();
}

void SocketManager::OnConnectResult(const std::vector<std::string>& fields) {
    // Field 1 has been rewritten to its four-digit form by now ("0001" or "0000").
    if (ExtensionString::ToInt(fields[1]) != 0) {
        if (client) client->StartRecieve();
        Login();
        return;
    }
    if (m_autoReconnectTimes != 0) {
        Fire(GameEvents::Msg_Tips, {UiText("ConnectFail")});
    } else {
        m_autoReconnectTimes = 1;
    }
    Disconnect();
}

void SocketManager::OnLoginReply(const std::vector<std::string>& fields) {
    if (!EnterGame) {
        EnterGame = true;
        m_showReconnect = false;
        m_autoReconnectTimes = -1;
        MessageBoxHelper::Instance().Hide();
    } else if (m_autoReconnectTimes >= 0 || m_showReconnect) {
        // A reconnection's login reply: the player state is kept as it is.
        m_showReconnect = false;
        m_autoReconnectTimes = -1;
        MessageBoxHelper::Instance().Hide();
        engine::Time::SetTimeScale(m_prevTimeScale);
        Fire(GameEvents::Msg_Reconnect);
        return;
    }
    GlobalDataManater::Instance().InitValue(fields);
    Fire(GameEvents::Msg_Login, {true});
}

void SocketManager::HandleMsg(const std::string& msg) {
    std::vector<std::string> fields = SplitFields(msg);
    LogUtil_dvk::LogSocket("msg:" + LoggedLine(fields) + ",len:" + std::to_string(fields.size()));

    const std::string& head = fields[0];
    std::string answered = "null";
    if (head != "a002" && head != "a000" && head != "a082" && fields.size() > 1) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(ExtensionString::ToInt(fields[1])));
        answered = hex;
        fields[1] = answered;
    }
    if (answered == "7009")
        if (AdManager* ads = AdManager::instance.Get()) ads->ShareRewardDone();

    if ((m_sendMsgType && ToLowerAscii(*m_sendMsgType) == ToLowerAscii(answered)) || head == "error" ||
        head == "a000" || head == "0" || head == "a002") {
        m_sendMsgType.reset();
        LoadingHubWindow::Instance().Hide();
    }

    std::string id = ToLowerAscii(head);
    if (id == SocketMessage::Net_error) {
        Disconnect();
    } else if (id == SocketMessage::Net_connect) {
        if (fields.size() >= 2) OnConnectResult(fields);
    } else if (id == SocketMessage::Net_LoginSdkDone) {
        try {
            Connect();
        } catch (const std::exception& e) {
            engine::Log::Info(std::string("login error:") + e.what());
        }
    } else if (id == SocketMessage::Net_loginDone) {
        OnLoginReply(fields);
    } else if (id == SocketMessage::Net_heartDone) {
        m_requestHeart = false;
    } else if (!DispatchReply(id, fields)) {
        std::vector<std::any> args;
        args.reserve(fields.size());
        for (auto& f : fields) args.emplace_back(f);
        Fire(GameEvents::Msg_ServerData, args);
    }
    Fire(GameEvents::Msg_ServerReturn, {answered});
}

namespace {

// A reply too short for what its entry reads: logged, and the line changes nothing.
bool Needs(const std::vector<std::string>& fields, size_t count) {
    if (fields.size() >= count) return true;
    LogUtil_dvk::LogSocket(fields[0] + " data len error!!! (" + std::to_string(fields.size()) + " fields, " +
                           std::to_string(count) + " needed)");
    return false;
}

}  // namespace

void SocketManager::OnIncome(const std::vector<std::string>& fields) {
    if (fields.size() < 6) {
        LogUtil_dvk::LogSocket("Net_updateIncome data len error!!!");
        return;
    }
    int o = ExtensionString::ToInt(fields[2]);
    int t = ExtensionString::ToInt(fields[3]);
    const std::string& text = fields[4];
    double v = ExtensionString::ToDouble(fields[5]);
    if (o != 1) {
        Fire(GameEvents::Msg_incomeOrPaySuccess, {text, v, o});
    } else if (t == 1) {
        Fire(GameEvents::Msg_incomeOrPaySuccess, {text, v, 1});
    } else if (t == 2) {
        int index = fields.size() > 6 ? ExtensionString::ToInt(fields[6]) : 0;
        Fire(GameEvents::Msg_immediaIncomeSuccess, {text, v, index});
    } else if (t == 3) {
        Fire(GameEvents::Msg_incomeOrPaySuccess, {text, v});
    }
}

bool SocketManager::DispatchReply(const std::string& id, const std::vector<std::string>& fields) {
    auto& data = GlobalDataManater::Instance();
    const size_t n = fields.size();
    RouletteController* roulette = RouletteController::Instance.Get();
    auto toInt = [&](size_t i) { return ExtensionString::ToInt(fields[i]); };

    if (id == "aaaa") return true;
    if (id == "a000") {
        if (n >= 2 && (fields[1] == "TASK_NOT_FINISH" || fields[1] == "TASK_HAVE_OVER"))
            Fire(GameEvents::Msg_TaskRewardError);
        return true;
    }
    if (id == "a00a") return data.UpdateRequestData(fields), true;
    if (id == "a010") return data.UpdateGameValue(fields), true;
    if (id == "a011") {
        if (n > 4) data.UpdatePlayerValue(fields[3], fields[4]);
        return true;
    }
    if (id == "a014") {
        if (n > 3) data.UpdateGiftValue(fields[3]);
        return true;
    }
    if (id == "a019") {
        if (Needs(fields, 4)) data.UpdateDayData(fields[3]);
        return true;
    }
    if (id == "a020" || id == "a061") return data.UpdateMapValue(fields), true;
    if (id == "a021" || id == "a060") return data.UpdateMap(fields), true;
    if (id == "a022" || id == "a062" || id == "a023" || id == "a063") {
        if (id == "a022" || id == "a062")
            data.UpdateRegion(fields);
        else
            data.UpdateItem(fields);
        Fire(GameEvents::Msg_updateMapValue, {n > 1 ? fields[1] : std::string("null")});
        return true;
    }
    if (id == "a024" || id == "a064") return data.UpdateEmploy(fields), true;
    if (id == "a025" || id == "a065") return OnIncome(fields), true;
    if (id == "a026" || id == "a066") {
        if (n >= 4) Fire(GameEvents::Msg_upgradeGoldIncome, {toInt(2), toInt(3)});
        return true;
    }
    if (id == "a027" || id == "a069") {
        if (n <= 2) {
            LogUtil_dvk::LogSocket("Net_updateTaskList data len error!!!");
            return true;
        }
        auto list = ReplyFields::Parse(fields.back());
        if (!list || !list->is_array()) {
            LogUtil_dvk::LogSocket("Net_updateTaskList: the task list is not a JSON list");
            return true;
        }
        data.GetCurMapData()->FinishTasks = *list;
        if (TTaskManager* tasks = TTaskManager::Instance()) tasks->UpdateTaskList(*list);
        return true;
    }
    if (id == "a028" || id == "a06a") return data.UpdateOfflineCash(fields), true;
    if (id == "a029" || id == "a067") return data.UpdateBuffer(fields), true;
    if (id == "a02a") {
        if (n <= 2) {
            LogUtil_dvk::LogSocket("Net_updateServerTime data len error!!!");
            return true;
        }
        int64_t serverTime = 0;
        if (!ReplyFields::ReadLong(fields[2], serverTime)) {
            LogUtil_dvk::LogSocket("Net_updateServerTime: '" + fields[2] + "' is not a server time");
            return true;
        }
        data.UpdateServerTime(serverTime);
        return true;
    }
    if (id == "a02b" || id == "a068") {
        if (n >= 3) Fire(GameEvents::Msg_sponsorIncomeSuccess, {toInt(2)});
        return true;
    }
    if (id == "a02e") return data.updateMaterials(fields), true;
    if (id == "a030" || id == "a031" || id == "a032" || id == "a033" || id == "a034" || id == "a035" ||
        id == "a070" || id == "a071") {
        if (!roulette) return true;
        if (id == "a030" && Needs(fields, 3)) roulette->SetRouletteInfo(fields[2]);
        if (id == "a031" && Needs(fields, 3)) roulette->RoulettePlayerBets(fields[2]);
        if (id == "a032" && Needs(fields, 4)) roulette->FLyChip(toInt(2), ExtensionString::ToLong(fields[3]));
        if (id == "a033" && Needs(fields, 4)) roulette->RouletteFinish(fields[2], fields[3]);
        if (id == "a034" && Needs(fields, 3)) roulette->RouletteRankInfo(fields[2], RankInfoType::Previous);
        if (id == "a035" && Needs(fields, 4)) roulette->RouletteRecord(fields[2], fields[3]);
        if (id == "a070" && Needs(fields, 5)) roulette->RouletteRankInfo(fields[4], RankInfoType::World);
        if (id == "a071" && Needs(fields, 5)) roulette->RouletteRankInfo(fields[4], RankInfoType::Daily);
        return true;
    }
    if (id == "a036") {
        if (!Needs(fields, 3)) return true;
        double amount = ExtensionString::ToDouble(fields[2]);
        Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), amount, amount >= 0 ? 1 : 0});
        engine::Prefs::SetInt("LeaveResult", 1);
        return true;
    }
    if (id == "a038") {
        if (Needs(fields, 4)) Fire(GameEvents::Msg_UpdateSingleCardData, {fields[1], fields[2], fields[3]});
        return true;
    }
    if (id == "a039") {
        if (Needs(fields, 3)) Fire(GameEvents::Msg_UpdateCardTatolData, {fields[2]});
        return true;
    }
    if (id == "a03a") {
        if (Needs(fields, 3)) Fire(GameEvents::Msg_UpdateCard, {fields[1], fields[2]});
        return true;
    }
    if (id == "a03b") {
        if (Needs(fields, 3)) Fire(GameEvents::Msg_UpdateCardData, {fields[2]});
        return true;
    }
    if (id == "a03c") return data.UpdateCardValue(fields), true;
    if (id == "a050") {
        if (Needs(fields, 3)) data.GetCurMapData()->UpdateStarRewards(fields[2]);
        return true;
    }
    if (id == "a052") return Fire(GameEvents::Msg_AdDoneCallback, {0, 1}), true;
    if (id == "a054") return data.UpdateFinishAchieveGroups(fields), true;
    if (id == "a055") return data.UpdateFinishSubAchieve(fields), true;
    if (id == "a056") return data.UpdateAchieveData(fields), true;
    if (id == "a06b") {
        if (n > 2) data.ResetActivityFinishedChests(fields[2]);
        return true;
    }
    if (id == "a06c") {
        if (!Needs(fields, 4)) return true;
        data.GetActivityMyRankData(fields[2]);
        data.GetActivityRankData(fields[3]);
        return true;
    }
    if (id == "a080") {
        if (n >= 3) data.UpdateMailData(fields[2]);
        return true;
    }
    if (id == "a082") {
        if (n >= 2) data.UpdateMailData(fields[1]);
        return true;
    }
    return false;
}
