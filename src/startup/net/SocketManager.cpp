#include "startup/net/SocketManager.h"

#include "engine/core/Log.h"

void SocketManager::Awake() { instance = engine::Ref<SocketManager>(this); }

void SocketManager::SendMsg(std::vector<std::string> datas) {
    if (datas.empty()) {
        engine::Log::Error("SendMsg: a request without an id is not sent");
        return;
    }
    if (m_sent.size() >= kKeptRequests) m_sent.pop_front();
    m_sent.push_back(std::move(datas));
}
