/*
 * Runs the game's connection to its server. Received lines are queued by the client's network
 * worker, drained on the frame, split into fields and handed to the handler their first field
 * selects, or broadcast as an event when none matches. Init makes the queue and the client and has
 * to run before Connect; a successful connect line then starts receiving and logs in. Requests
 * leave through SendMsg, which remembers the id whose answer hides the loading window. Missed
 * heartbeats, sends without a connection and "error" lines all meet in Disconnect, which tries one
 * silent retry before it shows the reconnect box.
 */
#include "startup/net/SocketManager.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/LogUtil_dvk.h"
#include "core/MsgDispatcher.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Strings.h"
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

// CurServerType is handled as a number because it also indexes the endpoint lists, so the one
// route that takes its endpoint from SetIp is compared in the same form.
constexpr int kGoogle = static_cast<int>(SocketManager::ServerType::Google);

// The arguments travel as std::any, and an any_cast succeeds for the exact stored type alone:
// turning an int into a double at a call changes what a listener can read.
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
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is collected.
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field is pushed even when it is empty, so the result has at least one element and
    // HandleMsg can read fields[0] of an empty line. "a b\r\r" gives "a", "b" and two empty
    // fields.
    out.push_back(std::move(cur));
    return out;
}

// The received-line log without the account fields of the login reply.
std::string LoggedLine(const std::vector<std::string>& fields) {
    std::string out;
    bool login = !fields.empty() && fields[0] == "a002";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ' ';
        // Each hidden field is replaced one for one, so the positions in the log still match those
        // of the received line.
        bool secret = login && (i == 4 || i == 5 || i == 7);
        out += secret ? "<redacted>" : fields[i];
    }
    return out;
}

// One round takes 30 real seconds. A beat sent at the end of a round has the first 10 seconds of
// the next one to be answered; if m_requestHeart is still set by then, the connection counts as
// lost. The heart reply's route clears the flag.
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
            // The index runs from 0 to 10000 and then starts again: 9999 is followed by 10000, and
            // 10000 by 0.
            self->m_heartIndex = self->m_heartIndex + 1 >= 10001 ? 0 : self->m_heartIndex + 1;
        } else {
            // A connection found missing here enters the same reconnect handling as an unanswered
            // beat, so a loss is noticed even when the player sends nothing.
            self->Disconnect();
        }
    }
}

}  // namespace

// The heartbeat may run before Init has made a client, or with none at all when Enable is off.
// That works because both its own check and Disconnect accept a null client.
void SocketManager::Awake() {
    instance = engine::Ref<SocketManager>(this);
    if (!gameObject().ParentObject()) engine::SceneObject::KeepAcrossLoads(&gameObject());
    StartRoutine(Heartbeat(this));
}

void SocketManager::OnDestroy() {
    if (client) client->Close();
    // A newer component may have put itself into instance in its own Awake; the comparison keeps
    // this one from clearing that entry.
    if (instance.Get() == this) instance.Reset();
}

// With Enable off neither queue nor client is made, and the connection event is fired at once so
// that its listeners can go on. The other methods therefore have to test both pointers before
// using them.
void SocketManager::Init() {
    if (!Enable) {
        SetEnabled(false);
        Fire(GameEvents::Msg_Connection, {true});
        return;
    }
    m_msgList = std::make_shared<LineQueue>();
    // A setting of zero or less becomes 1. Cast directly to size_t, -1 would turn into a
    // practically endless bound, and 0 would refuse every line.
    m_msgList->maxLines = maxQueuedLines > 0 ? static_cast<size_t>(maxQueuedLines) : 1;
    m_msgList->maxBytes = maxQueuedBytes > 0 ? static_cast<size_t>(maxQueuedBytes) : 1;
    client = std::make_unique<TestStub::Common::Client>();
    client->maxPendingBytes = maxPendingBytes > 0 ? static_cast<size_t>(maxPendingBytes) : 1;
    // The worker holds the queue by ownership, never this component. A server that sends
    // faster than the frames drain is cut off at the bounds: one "error" line goes in beyond
    // them, and the client closes that connection.
    std::weak_ptr<LineQueue> queue = m_msgList;
    client->TaggedMessageHandler = [queue](const std::string& line, uint64_t connection) {
        // The lock fails once the component has let go of the queue; the line is then refused
        // instead of being written into freed memory.
        auto q = queue.lock();
        if (!q) return false;
        size_t lines = 0, bytes = 0;
        {
            std::lock_guard lock(q->mutex);
            // The byte count can stand above the bound, because OnMessage adds to it without a
            // check. Clamping it first keeps the unsigned subtraction from wrapping: with a bound
            // of 100 and 120 bytes waiting the room is 100 - 100 = 0, not a huge number.
            if (q->lines.size() < q->maxLines && line.size() <= q->maxBytes - std::min(q->bytes, q->maxBytes)) {
                q->lines.push_back({line, connection});
                q->bytes += line.size();
                return true;
            }
            lines = q->lines.size();
            bytes = q->bytes;
            // The line carries the connection's number, so Drain drops it if a newer connection
            // has taken over by the time it is read.
            q->lines.push_back({"error\rtoo many received lines waiting\rSocketManager.OnMessage", connection});
        }
        // The counts were copied under the lock so that the log can be written after its release,
        // without holding up the frame's drain.
        LogUtil_dvk::LogSocket("received lines not handled in time (" + std::to_string(lines) + " lines, " +
                               std::to_string(bytes) + " bytes waiting): connection closed");
        return false;
    };
}

// This only starts the attempt. Its outcome comes back through the queue as a connect line, which
// the reply table passes to OnConnectResult.
void SocketManager::Connect() {
    if (!client) return;
    LoadingHubWindow::Instance().Show();
    if (CurServerType != kGoogle) {
        size_t route = static_cast<size_t>(CurServerType);
        // Both lists are read with the same index, so the shorter one sets the limit: with three
        // addresses and two ports, route 2 is refused. The sign is tested on the number itself,
        // before the cast value counts.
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

// Called by OnConnectResult once the connection stands. With Enable off there is no server to
// answer, so the login event is fired from here instead of from OnLoginReply.
void SocketManager::Login() {
    LoadingHubWindow::Instance().Show();
    engine::Log::Info("Login");
    if (!Enable) {
        // No login reply will set the game clock: it starts from its origin, as for an account
        // created just now, once per process.
        if (!m_offlineClockSet) {
            m_offlineClockSet = true;
            GlobalDataManater::Instance().InitTime();
        }
        Fire(GameEvents::Msg_Login, {true});
        return;
    }
    if (!client) return;
    // The Google route identifies the player by the SDK token, the others by the account text kept
    // in the prefs. Without a stored account a single blank is sent in its place.
    if (CurServerType == kGoogle)
        SendMsg({"7001", SdkToken});
    else
        SendMsg({SocketMessage::Net_login, engine::Prefs::HasKey("UserAcount_Key")
                                               ? engine::Prefs::GetString("UserAcount_Key")
                                               : std::string(" ")});
}

// The first element is the request id and the rest are its fields. A request made without a
// connection is not sent later: it is noted in m_sent, and the call turns into a Disconnect.
void SocketManager::SendMsg(std::vector<std::string> datas) {
    if (datas.empty()) {
        engine::Log::Error("SendMsg: a request without an id is not sent");
        return;
    }
    // The oldest entry makes room first, so m_sent holds the latest kKeptRequests requests,
    // including those that found no connection.
    if (m_sent.size() >= kKeptRequests) m_sent.pop_front();
    m_sent.push_back(datas);
    if (!Connected()) {
        Disconnect();
        return;
    }
    const std::string& id = datas[0];
    // Ids that IsAutoSendMsg accepts neither raise the loading window nor replace the remembered
    // id. For the others just the newest id is kept: after 7022 and then 7051, the window waits
    // for the answer to 7051.
    if (!SocketMessage::IsAutoSendMsg(id)) {
        m_sendMsgType = id;
        LoadingHubWindow::Instance().Show();
    }
    if (id == "7022" || id == "7021") GlobalDataManater::Instance().LastUpgradeTime = 0;
    // The request goes out before the analytics below, so an exception there, such as at() on a
    // short request, cannot hold it back.
    client->Send(datas);

    // Analytics of diamond spends; a failure here never stops the request.
    try {
        AdManager* ads = AdManager::instance.Get();
        // A field the request lacks fails the read, and so reports nothing.
        auto at = [&](size_t i) -> const std::string& { return datas.at(i); };
        std::string event;
        if (id == "7051" && at(1) == "0") {
            event = "gemBuildComplete";
        } else if (id == "7052" && at(1) == "1") {
            // Field 2 picks the event: "7052 1 5" reports gemOfflineIncome3x. A number without a
            // case, such as 3, leaves the event empty and nothing is reported.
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
            // The price takes two lookups: field 2 names a SceneAreaFacility row, and its itemId
            // names the SceneAreaItemLvCost row whose price_type decides. Any type other than "2"
            // is not reported.
            std::string itemId = tables.GetValue("SceneAreaFacility", at(2), "itemId");
            if (tables.GetValue("SceneAreaItemLvCost", itemId, "price_type") == "2") event = "gemFacilityItem";
        }
        if (!event.empty() && ads) ads->TrackGemBuyEvent(event);
    } catch (...) {
    }
}

bool SocketManager::Connected() const { return client && client->Connected(); }

// Accepts exactly one colon: "host:9100" gives "host" and "9100". A text with none, or with
// several as in an IPv6 address, leaves the earlier endpoint in place. The port stays text until
// Connect converts it.
void SocketManager::SetIp(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || url.find(':', colon + 1) != std::string::npos) return;
    serverIp = url.substr(0, colon);
    serverPort = url.substr(colon + 1);
}

// Connection number 0 marks a line that belongs to no connection, so Drain does not drop it as
// stale. The queue's bounds are not applied here, and before Init the line is discarded.
void SocketManager::OnMessage(const std::string& msg) {
    auto q = m_msgList;
    if (!q) return;
    std::lock_guard lock(q->mutex);
    q->lines.push_back({msg, 0});
    q->bytes += msg.size();
}

void SocketManager::Update() { Drain(); }

// Lines a running Drain has already taken out are no longer counted, even if their handlers have
// yet to run.
size_t SocketManager::QueuedLines() const {
    auto q = m_msgList;
    if (!q) return 0;
    std::lock_guard lock(q->mutex);
    return q->lines.size();
}

void SocketManager::Drain() {
    // The local copy of the pointer keeps the queue alive through the dispatch, even if a handler
    // makes the component replace or release its own.
    auto q = m_msgList;
    if (!q) return;
    // Lines are taken out under the lock and dispatched outside it, so a handler that sends
    // (and so may queue an "error" line on this thread) cannot deadlock; lines queued during
    // the dispatch are handled in the same drain.
    for (int round = 0; round < 64; ++round) {
        // A fresh batch each round means the swap leaves the queue empty, which is why the byte
        // count can go straight to 0. The 64 rounds bound one frame's work when handlers keep
        // queueing lines; what remains waits for the next Update.
        std::vector<LineQueue::Line> batch;
        {
            std::lock_guard lock(q->mutex);
            batch.swap(q->lines);
            q->bytes = 0;
        }
        if (batch.empty()) return;
        size_t stale = 0;
        // The connection number is compared anew for each line, so when a handler starts a newer
        // connection, the old one's lines later in the same batch are dropped too.
        for (const auto& line : batch) {
            // A late callback of a connection given up for a newer one may still have queued
            // lines; its "error" line must not end the new connection.
            if (line.connection != 0 && (!client || line.connection != client->ConnectionId())) {
                ++stale;
                continue;
            }
            // Caught line by line, an exception costs just the line that raised it; the rest of
            // the batch has already left the queue and would otherwise be lost.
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
    // The heartbeat counts real time, so a beat sent before a pause could look unanswered after
    // it. Clearing the flag on both pausing and resuming avoids that false loss.
    m_requestHeart = false;
    isPause = paused;
}

void SocketManager::OnApplicationQuit() {
    if (client) client->Close();
}

// m_autoReconnectTimes tells how far a loss has got: -1 for none being handled, 0 while the silent
// retry runs, 1 once it has failed. A login reply sets it back to -1, which allows a silent retry
// for the next loss.
void SocketManager::Disconnect() {
    if (!client) {
        // Switched off, every heartbeat finds no connection: the log says so once, not each beat.
        static engine::Ref<SocketManager> loggedSwitchedOff;
        if (loggedSwitchedOff.Get() != this) LogUtil_dvk::LogSocket("Disconnect");
        loggedSwitchedOff = engine::Ref<SocketManager>(this);
        return;
    }
    LogUtil_dvk::LogSocket("Disconnect");
    client->Close();
    m_requestHeart = false;
    engine::Engine* e = engine::Engine::Current();
    std::string scene = e ? e->Scenes().ActiveSceneName() : std::string();
    if (scene == "Loading" || scene == "ChangeScene") {
        // For a player already in the game, nothing more happens during a scene change. The
        // heartbeat calls again while the connection is missing, and the retry starts once another
        // scene is active.
        if (EnterGame) return;
        m_showReconnect = true;
        ShowReconnectBox();
        return;
    }
    if (m_autoReconnectTimes < 0) {
        // The silent retry leaves the game running. The scale is saved here because OnLoginReply
        // restores it after any reconnection, including one that never showed the box.
        m_prevTimeScale = engine::Time::TimeScale();
        m_autoReconnectTimes = 0;
        Reconnect();
        return;
    }
    // The box is up already and stays up through the retries: one box, game time kept stopped.
    if (m_showReconnect) return;
    m_showReconnect = true;
    // Saved again, as the scale may have changed during the silent retry. This has to stay behind
    // the early return above: a second pass would save the 0 set below, and the login would then
    // restore a stopped game.
    m_prevTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    ShowReconnectBox();
}

void SocketManager::ShowReconnectBox() {
    // The box can outlast this component, so its buttons hold a Ref and test it when pressed
    // instead of capturing this.
    engine::Ref<SocketManager> self(this);
    MessageBoxHelper::Instance().Show(
        UiText(UiTextKeys::loginErrorText), UiText(UiTextKeys::ConnectFail),
        [self] {
            SocketManager* s = self.Get();
            if (!s) return;
            // The box stays up while a retry runs: a press meanwhile starts no second one.
            if (s->RetryUnderWay()) {
                LogUtil_dvk::LogSocket("a retry is under way: the press starts no second one");
                return;
            }
            s->Reconnect();
        },
        [self] {
            MessageBoxHelper::Instance().Hide();
            if (self) self->CancleReconnect();
        });
}

// The Google route does not connect here. It starts the SDK login first, and Connect follows when
// the Net_LoginSdkDone line reaches the reply table.
void SocketManager::Reconnect() {
    LogUtil_dvk::LogSocket("reconnect");
    if (CurServerType != kGoogle) {
        Connect();
        return;
    }
    if (AdManager* ads = AdManager::instance.Get()) ads->Login(engine::Prefs::HasKey("LoginSdk") ? 0 : 1);
}

// An open connection counts as well: the box stays up until the login reply arrives, and a press
// in that gap would start a second connect.
bool SocketManager::RetryUnderWay() const { return client && (client->Connecting() || client->Connected()); }

// Time runs at 1 again before the quit request, whatever scale was saved, since the box had
// stopped it.
void SocketManager::CancleReconnect() {
    m_showReconnect = false;
    engine::Time::SetTimeScale(1);
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit();
}

void SocketManager::OnConnectResult(const std::vector<std::string>& fields) {
    // Field 1 has been rewritten to its four-digit form by now ("0001" or "0000").
    if (ExtensionString::ToInt(fields[1]) != 0) {
        // Receiving starts before the login is sent, so that its reply can be read.
        if (client) client->StartRecieve();
        Login();
        return;
    }
    // A value of 0 means the silent retry has just failed: it becomes 1 without a tip, and
    // Disconnect then shows the box. With any other value the player gets the tip; if the box is
    // up already, Disconnect leaves it as it is.
    if (m_autoReconnectTimes != 0) {
        Fire(GameEvents::Msg_Tips, {UiText(UiTextKeys::ConnectFail)});
    } else {
        m_autoReconnectTimes = 1;
    }
    Disconnect();
}

// Tells three cases apart: the first login of the session, a reconnection, and a further login
// with no loss pending. The first and the last load the player state from the reply; a
// reconnection returns before that.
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
        // Undoes the stop made when the box was shown. After a silent retry it sets the scale
        // noted at the loss.
        engine::Time::SetTimeScale(m_prevTimeScale);
        Fire(GameEvents::Msg_Reconnect);
        return;
    }
    GlobalDataManater::Instance().InitValue(fields);
    Fire(GameEvents::Msg_Login, {true});
}

// Handles one line in a fixed order: field 1 is normalised, the loading window is settled, the
// handler runs, and Msg_ServerReturn follows. Settling the window before the dispatch means that a
// line too short for its handler still closes it.
void SocketManager::HandleMsg(const std::string& msg) {
    std::vector<std::string> fields = SplitFields(msg);
    LogUtil_dvk::LogSocket("msg:" + LoggedLine(fields) + ",len:" + std::to_string(fields.size()));

    const std::string& head = fields[0];
    std::string answered = "null";
    // The three excepted heads carry text in field 1 that their handlers need unchanged: a000
    // compares it with error names, a082 passes it on as mail data, and a002 hands its fields to
    // InitValue.
    if (head != "a002" && head != "a000" && head != "a082" && fields.size() > 1) {
        char hex[16];
        // Request ids are hexadecimal text, so the number is turned into that form: 28681 becomes
        // "7009" and 1 becomes "0001". A negative number prints as eight digits, which the buffer
        // also holds.
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(ExtensionString::ToInt(fields[1])));
        answered = hex;
        fields[1] = answered;
    }
    if (answered == "7009")
        if (AdManager* ads = AdManager::instance.Get()) ads->ShareRewardDone();

    // The answered id comes out in lower-case hex, while the remembered one is as its caller wrote
    // it, hence the comparison in lower case. The listed heads close the window whatever request
    // was waiting.
    if ((m_sendMsgType && engine::AsciiLower(*m_sendMsgType) == engine::AsciiLower(answered)) || head == "error" ||
        head == "a000" || head == "0" || head == "a002") {
        m_sendMsgType.reset();
        LoadingHubWindow::Instance().Hide();
    }

    const std::string id = engine::AsciiLower(head);
    if (const ReplyRoute* route = FindRoute(id)) {
        // Handlers index their fields without checking, so this count is what keeps them inside
        // the vector. A short line is skipped, and logged when its route asks for it.
        if (fields.size() >= route->leastFields) {
            route->handle(*this, fields);
        } else if (route->shortLine == ShortLine::Logged) {
            LogUtil_dvk::LogSocket(!route->lenError.empty()
                                       ? std::string(route->lenError)
                                       : fields[0] + " data len error!!! (" + std::to_string(fields.size()) +
                                             " fields, " + std::to_string(route->leastFields) + " needed)");
        }
    } else {
        // A head without a route is broadcast with all its fields as std::string arguments, field
        // 1 already in its four-digit form.
        std::vector<std::any> args;
        args.reserve(fields.size());
        for (auto& f : fields) args.emplace_back(f);
        Fire(GameEvents::Msg_ServerData, args);
    }
    // Fired for routed, short and unknown lines alike, after their handling; a handler that throws
    // skips it. The argument is the answered request id, or "null" when the line named none.
    Fire(GameEvents::Msg_ServerReturn, {answered});
}

// Needs the six fields its routes demand; the seventh is optional and reads as 0. For example
// "a025 28681 1 2 x 50 3" fires Msg_immediaIncomeSuccess with "x", 50.0 and 3. With field 2 at 1,
// a field 3 outside 1 to 3 fires nothing.
void SocketManager::OnIncome(const std::vector<std::string>& fields) {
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

// Maps a reply id to its least field count, its treatment of short lines and its handler. Ids must
// be in lower case, because HandleMsg lowers the head before the lookup. A handler that reads f[4]
// unchecked needs a count of at least 5, so raise the count along with the highest index used.
const std::vector<SocketManager::ReplyRoute>& SocketManager::ReplyRoutes() {
    using Fields = std::vector<std::string>;
    using S = ShortLine;
    auto gameData = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateRequestData(f); };
    auto mapValue = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateMapValue(f); };
    auto map = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateMap(f); };
    auto region = [](SocketManager&, const Fields& f) {
        GlobalDataManater::Instance().UpdateRegion(f);
        Fire(GameEvents::Msg_updateMapValue, {f.size() > 1 ? f[1] : std::string("null")});
    };
    auto item = [](SocketManager&, const Fields& f) {
        GlobalDataManater::Instance().UpdateItem(f);
        Fire(GameEvents::Msg_updateMapValue, {f.size() > 1 ? f[1] : std::string("null")});
    };
    auto employ = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateEmploy(f); };
    auto income = [](SocketManager& self, const Fields& f) { self.OnIncome(f); };
    auto goldIncome = [](SocketManager&, const Fields& f) {
        Fire(GameEvents::Msg_upgradeGoldIncome, {ExtensionString::ToInt(f[2]), ExtensionString::ToInt(f[3])});
    };
    auto taskList = [](SocketManager&, const Fields& f) {
        // A payload that is not a list reads as none: no finished tasks.
        auto parsed = ReplyFields::Parse(f.back());
        nlohmann::ordered_json list;
        if (parsed && parsed->is_array())
            list = std::move(*parsed);
        else
            LogUtil_dvk::LogSocket("Net_updateTaskList: the task list is not a JSON list, read as none");
        // The same list goes to the map data and, when there is a task manager, to it as well, so
        // the two agree even after an unreadable payload.
        GlobalDataManater::Instance().GetCurMapData()->FinishTasks = list;
        if (TTaskManager* tasks = TTaskManager::Instance()) tasks->UpdateTaskList(list);
    };
    auto offlineCash = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateOfflineCash(f); };
    auto buffer = [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateBuffer(f); };
    auto sponsorIncome = [](SocketManager&, const Fields& f) {
        Fire(GameEvents::Msg_sponsorIncomeSuccess, {ExtensionString::ToInt(f[2])});
    };

    static const std::vector<ReplyRoute> table = {
        // Pseudo lines of the connection.
        {SocketMessage::Net_error, 1, S::Ignored, {}, [](SocketManager& self, const Fields&) { self.Disconnect(); }},
        {SocketMessage::Net_connect, 2, S::Ignored, {},
         [](SocketManager& self, const Fields& f) { self.OnConnectResult(f); }},
        {SocketMessage::Net_LoginSdkDone, 1, S::Ignored, {},
         [](SocketManager& self, const Fields&) {
             try {
                 self.Connect();
             } catch (const std::exception& e) {
                 engine::Log::Info(std::string("login error:") + e.what());
             }
         }},
        // Replies.
        {"a000", 2, S::Ignored, {},
         [](SocketManager&, const Fields& f) {
             // Other error texts need nothing more here: HandleMsg has already closed the loading
             // window for this head.
             if (f[1] == "TASK_NOT_FINISH" || f[1] == "TASK_HAVE_OVER") Fire(GameEvents::Msg_TaskRewardError);
         }},
        {SocketMessage::Net_loginDone, 1, S::Ignored, {},
         [](SocketManager& self, const Fields& f) { self.OnLoginReply(f); }},
        {SocketMessage::Net_heartDone, 1, S::Ignored, {},
         [](SocketManager& self, const Fields&) { self.m_requestHeart = false; }},
        {"a00a", 1, S::Ignored, {}, gameData},
        {"a010", 1, S::Ignored, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateGameValue(f); }},
        {"a011", 5, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdatePlayerValue(f[3], f[4]); }},
        {"a014", 4, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateGiftValue(f[3]); }},
        {"a019", 4, S::Logged, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateDayData(f[3]); }},
        {"a020", 1, S::Ignored, {}, mapValue},
        {"a061", 1, S::Ignored, {}, mapValue},
        {"a021", 1, S::Ignored, {}, map},
        {"a060", 1, S::Ignored, {}, map},
        {"a022", 1, S::Ignored, {}, region},
        {"a062", 1, S::Ignored, {}, region},
        {"a023", 1, S::Ignored, {}, item},
        {"a063", 1, S::Ignored, {}, item},
        {"a024", 1, S::Ignored, {}, employ},
        {"a064", 1, S::Ignored, {}, employ},
        {"a025", 6, S::Logged, "Net_updateIncome data len error!!!", income},
        {"a065", 6, S::Logged, "Net_updateIncome data len error!!!", income},
        {"a026", 4, S::Ignored, {}, goldIncome},
        {"a066", 4, S::Ignored, {}, goldIncome},
        {"a027", 3, S::Logged, "Net_updateTaskList data len error!!!", taskList},
        {"a069", 3, S::Logged, "Net_updateTaskList data len error!!!", taskList},
        {"a028", 1, S::Ignored, {}, offlineCash},
        {"a06a", 1, S::Ignored, {}, offlineCash},
        {"a029", 1, S::Ignored, {}, buffer},
        {"a067", 1, S::Ignored, {}, buffer},
        {"a02a", 3, S::Logged, "Net_updateServerTime data len error!!!",
         [](SocketManager&, const Fields& f) {
             // The server's clock is followed even when its text does not parse: it reads as 0.
             int64_t serverTime = 0;
             // The warning quotes at most 64 characters of the field, so a long broken payload
             // does not flood the log.
             if (!ReplyFields::ReadLong(f[2], serverTime))
                 engine::Log::Warning("Net_updateServerTime: '" + (f[2].size() <= 64 ? f[2] : f[2].substr(0, 64) + "...") +
                                      "' is not a server time, read as 0");
             GlobalDataManater::Instance().UpdateServerTime(serverTime);
         }},
        {"a02b", 3, S::Ignored, {}, sponsorIncome},
        {"a068", 3, S::Ignored, {}, sponsorIncome},
        {"a02e", 1, S::Ignored, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().updateMaterials(f); }},
        // The roulette table, when the scene has one; without one its replies change nothing.
        {"a030", 3, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->SetRouletteInfo(f[2]);
         }},
        {"a031", 3, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->RoulettePlayerBets(f[2]);
         }},
        {"a032", 4, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get())
                 r->FLyChip(ExtensionString::ToInt(f[2]), ExtensionString::ToLong(f[3]));
         }},
        {"a033", 4, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->RouletteFinish(f[2], f[3]);
         }},
        {"a034", 3, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->RouletteRankInfo(f[2], RankInfoType::Previous);
         }},
        {"a035", 4, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->RouletteRecord(f[2], f[3]);
         }},
        {"a070", 5, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             // The world and daily ranks carry their list in field 4, while the previous ranking
             // above has it in field 2; the RankInfoType tells the controller which one it got.
             if (auto* r = RouletteController::Instance.Get()) r->RouletteRankInfo(f[4], RankInfoType::World);
         }},
        {"a071", 5, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             if (auto* r = RouletteController::Instance.Get()) r->RouletteRankInfo(f[4], RankInfoType::Daily);
         }},
        {"a036", 3, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             double amount = ExtensionString::ToDouble(f[2]);
             // The last argument gives the direction of the amount: 50 or 0 sends 1, and -50 sends
             // 0 with the amount still negative.
             Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), amount, amount >= 0 ? 1 : 0});
             engine::Prefs::SetInt("LeaveResult", 1);
         }},
        {"a038", 4, S::Logged, {},
         [](SocketManager&, const Fields& f) { Fire(GameEvents::Msg_UpdateSingleCardData, {f[1], f[2], f[3]}); }},
        {"a039", 3, S::Logged, {}, [](SocketManager&, const Fields& f) { Fire(GameEvents::Msg_UpdateCardTatolData, {f[2]}); }},
        {"a03a", 3, S::Logged, {}, [](SocketManager&, const Fields& f) { Fire(GameEvents::Msg_UpdateCard, {f[1], f[2]}); }},
        {"a03b", 3, S::Logged, {}, [](SocketManager&, const Fields& f) { Fire(GameEvents::Msg_UpdateCardData, {f[2]}); }},
        {"a03c", 1, S::Ignored, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateCardValue(f); }},
        {"a050", 3, S::Logged, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().GetCurMapData()->UpdateStarRewards(f[2]); }},
        {"a052", 1, S::Ignored, {}, [](SocketManager&, const Fields&) { Fire(GameEvents::Msg_AdDoneCallback, {0, 1}); }},
        {"a054", 1, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateFinishAchieveGroups(f); }},
        {"a055", 1, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateFinishSubAchieve(f); }},
        {"a056", 1, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateAchieveData(f); }},
        {"a06b", 3, S::Ignored, {},
         [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().ResetActivityFinishedChests(f[2]); }},
        {"a06c", 4, S::Logged, {},
         [](SocketManager&, const Fields& f) {
             GlobalDataManater::Instance().GetActivityMyRankData(f[2]);
             GlobalDataManater::Instance().GetActivityRankData(f[3]);
         }},
        {"a080", 3, S::Ignored, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateMailData(f[2]); }},
        {"a082", 2, S::Ignored, {}, [](SocketManager&, const Fields& f) { GlobalDataManater::Instance().UpdateMailData(f[1]); }},
        {"aaaa", 1, S::Ignored, {}, [](SocketManager&, const Fields&) {}},
    };
    // The "aaaa" entry has an empty handler on purpose of routing: without an entry, HandleMsg
    // would broadcast the line as Msg_ServerData.
    return table;
}

const SocketManager::ReplyRoute* SocketManager::FindRoute(std::string_view id) {
    // Built once, on the first lookup. The keys and pointers refer into the static table, so that
    // table must stay unchanged after it is built. If an id were listed twice, emplace would keep
    // the first entry.
    static const std::unordered_map<std::string_view, const ReplyRoute*> byId = [] {
        std::unordered_map<std::string_view, const ReplyRoute*> out;
        for (const ReplyRoute& r : ReplyRoutes()) out.emplace(r.id, &r);
        return out;
    }();
    auto it = byId.find(id);
    // Null is a normal result: it tells HandleMsg to broadcast the line instead.
    return it == byId.end() ? nullptr : it->second;
}
