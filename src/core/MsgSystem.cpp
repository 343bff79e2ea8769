#include "core/MsgSystem.h"

#include <algorithm>

int MsgSystem::Add(std::string_view eventType, Callback handler) {
    OnAdding(eventType);
    int id = nextId++;
    eventTable.find(eventType)->second.emplace_back(id, std::move(handler));
    return id;
}

void MsgSystem::OnAdding(std::string_view eventType) {
    if (eventTable.find(eventType) == eventTable.end()) eventTable.emplace(std::string(eventType), Handlers{});
}

void MsgSystem::Remove(std::string_view eventType, int handlerId) {
    auto it = eventTable.find(eventType);
    if (it == eventTable.end()) return;
    std::erase_if(it->second, [handlerId](const auto& h) { return h.first == handlerId; });
    OnRemoved(eventType);
}

void MsgSystem::OnRemoved(std::string_view eventType) {
    auto it = eventTable.find(eventType);
    if (it != eventTable.end() && it->second.empty()) eventTable.erase(it);
}

void MsgSystem::Dispatch(std::string_view eventType, const std::vector<std::any>& arg) {
    auto it = eventTable.find(eventType);
    if (it == eventTable.end()) return;
    // A combined delegate is fixed when invoked: handlers added or removed meanwhile do not
    // change this dispatch.
    Handlers handlers = it->second;
    for (auto& [id, handler] : handlers)
        if (handler) handler(arg);
}

void MsgSystem::MarkAsPersistent(std::string_view eventType) { persistentMessages.emplace_back(eventType); }

void MsgSystem::Clear() {
    std::erase_if(eventTable, [](const auto& entry) {
        return std::find(persistentMessages.begin(), persistentMessages.end(), entry.first) ==
               persistentMessages.end();
    });
}
