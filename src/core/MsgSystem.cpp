/*
 * Maps event names to handlers in static tables shared by the whole process. Add hands out an id
 * that Remove later needs, and Dispatch runs the handlers stored under a name. Clear spares the
 * names passed to MarkAsPersistent, and the armed reset slot empties everything and restarts the
 * ids.
 */
#include "core/MsgSystem.h"

#include <algorithm>
#include "engine/core/ProcessState.h"

void MsgSystem::Made() {
    // Joins the process-wide reset once there is something to forget.
    static engine::ProcessState::Slot slot("MsgSystem", [] {
        eventTable.clear();
        persistentMessages.clear();
        nextId = 1;
    }, engine::ProcessState::kGameRegistry);
    slot.Arm();
}

int MsgSystem::Add(std::string_view eventType, Callback handler) {
    Made();
    // Makes sure the entry exists, because the find below is dereferenced unchecked.
    OnAdding(eventType);
    // One counter serves all events and Clear leaves it alone, so an old id cannot match a newer
    // handler before a process-wide reset.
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

void MsgSystem::MarkAsPersistent(std::string_view eventType) {
    Made();
    // A name marked twice is stored twice, which does not change what Clear keeps.
    persistentMessages.emplace_back(eventType);
}

void MsgSystem::Clear() {
    std::erase_if(eventTable, [](const auto& entry) {
        return std::find(persistentMessages.begin(), persistentMessages.end(), entry.first) ==
               persistentMessages.end();
    });
}
