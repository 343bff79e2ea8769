#pragma once
// The connection to the game server: one component, kept across scene loads, that owns the
// line client for the whole process, is the only way to send a request, queues received
// lines for the main thread, keeps the connection alive with a heartbeat, decides what a
// lost connection leads to, and dispatches every received line (HandleMsg).
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "startup/net/Client.h"

class SocketManager : public engine::Component {
public:
    enum class ServerType : int { Test = 0, Online = 1, Local = 2, Google = 3, ChinaTest = 4, HotelTest = 5 };

    // Set when the component is created; empty while there is none.
    static inline engine::Ref<SocketManager> instance;

    // Settings of the component in the start scene: the server table and the route in force.
    std::vector<std::string> ServerIps = std::vector<std::string>(7, "127.0.0.1");
    std::vector<int> ServerPort = std::vector<int>(7, 9000);
    int CurServerType = static_cast<int>(ServerType::Local);
    bool Enable = true;
    // Bound of the unterminated bytes a server may leave pending.
    int64_t maxPendingBytes = TestStub::Common::LineCutter::kDefaultMaxPending;
    // Bounds of the received lines waiting for the main thread; past either, the connection
    // is closed with an "error" line.
    int64_t maxQueuedLines = 65536;
    int64_t maxQueuedBytes = 64 * 1024 * 1024;

    std::unique_ptr<TestStub::Common::Client> client;
    bool EnterGame = false;
    bool m_showReconnect = false;
    int m_autoReconnectTimes = -1;
    int m_heartIndex = 0;
    bool m_requestHeart = false;
    std::string serverIp, serverPort;
    std::string SdkToken;
    std::optional<std::string> m_sendMsgType;
    bool isPause = false;
    float m_prevTimeScale = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Init();
    void Connect();
    void Login();
    void SendMsg(std::vector<std::string> datas);
    bool Connected() const;
    void SetCurSdkToken(const std::string& token) { SdkToken = token; }
    void SetIp(const std::string& url);
    // Any thread: queue a line for the next drain.
    void OnMessage(const std::string& msg);
    void AddMessage(const std::string& msg) { OnMessage(msg); }
    void Disconnect();
    void Reconnect();
    void CancleReconnect();
    void HandleMsg(const std::string& msg);

    // The last requests passed to SendMsg, sent or not, oldest first (a diagnostic the
    // senders' tests read).
    static constexpr size_t kKeptRequests = 256;
    const std::deque<std::vector<std::string>>& SentRequests() const { return m_sent; }
    void ClearSentRequests() { m_sent.clear(); }
    // Received lines waiting for the next drain (any thread).
    size_t QueuedLines() const;

    // One entry of the reply table, by field 0 in lower case. A line with fewer than
    // `leastFields` fields does nothing more than its length error, when it has one: the
    // given text, or for an empty text "<field 0> data len error!!! (n fields, k needed)".
    enum class ShortLine { Ignored, Logged };
    struct ReplyRoute {
        std::string_view id;
        size_t leastFields;
        ShortLine shortLine;
        std::string_view lenError;
        void (*handle)(SocketManager& self, const std::vector<std::string>& fields);
    };
    static const std::vector<ReplyRoute>& ReplyRoutes();

    // Received lines not yet dispatched; shared with the network worker.
    struct LineQueue {
        struct Line {
            std::string text;
            uint64_t connection = 0;  // the client's connection it came from; 0: none
        };
        std::mutex mutex;
        std::vector<Line> lines;
        size_t bytes = 0;
        size_t maxLines = 0, maxBytes = 0;
    };

private:
    void Drain();
    void OnConnectResult(const std::vector<std::string>& fields);
    void OnLoginReply(const std::vector<std::string>& fields);
    void OnIncome(const std::vector<std::string>& fields);
    static const ReplyRoute* FindRoute(std::string_view id);
    void ShowReconnectBox();
    // A reconnection's connect has begun, or its connection is open and the login awaited.
    bool RetryUnderWay() const;

    std::shared_ptr<LineQueue> m_msgList;
    bool m_offlineClockSet = false;
    std::deque<std::vector<std::string>> m_sent;
};
