#pragma once
// The connection to the game server, one component kept across scene loads. So far only the
// request entry exists: SendMsg keeps the requests it is given (the most recent ones, for
// the tests of their senders) and sends nothing; the line client, the connection and the
// reply dispatch are added with the connection itself.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SocketManager : public engine::Component {
public:
    // Set when the component is created; empty while there is none.
    static inline engine::Ref<SocketManager> instance;

    static constexpr size_t kKeptRequests = 256;

    void Awake() override;

    // One request: the request id, then its arguments.
    void SendMsg(std::vector<std::string> datas);

    // The requests given to SendMsg, oldest first (at most kKeptRequests).
    const std::deque<std::vector<std::string>>& SentRequests() const { return m_sent; }
    void ClearSentRequests() { m_sent.clear(); }

private:
    std::deque<std::vector<std::string>> m_sent;
};
