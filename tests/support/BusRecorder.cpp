/*
 * Keeps messages from the dispatcher in one list that the queries scan afresh on each call, so
 * emptying entries between two steps starts a new count.
 */
#include "support/BusRecorder.h"

namespace testsupport {

BusRecorder::BusRecorder(std::initializer_list<std::string> names) {
    for (const auto& n : names) MsgDispatcher::GetInstance().Subscribe(n, this);
}

BusRecorder::~BusRecorder() { MsgDispatcher::GetInstance().UnSubscribe(this); }

bool BusRecorder::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    entries.push_back({msgName, args, engine::Time::TimeSinceStart()});
    return false;
}

std::vector<std::string> BusRecorder::Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

size_t BusRecorder::Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : entries) n += e.name == name;
    return n;
}

// The pointer leads into entries: a later message can make the vector grow and leave it dangling,
// so read it before more is dispatched. Null when no entry has the name.
const BusRecorder::Entry* BusRecorder::First(const std::string& name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

const BusRecorder::Entry* BusRecorder::Last(const std::string& name) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace testsupport
