#pragma once
// Records every bus message of the names given, in order of arrival, with the scaled time at
// which it came. Unsubscribes when it goes.
#include <any>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Time.h"

namespace testsupport {

class BusRecorder : public IMsgReceiver {
public:
    struct Entry {
        std::string name;
        std::vector<std::any> args;
        double at;
    };
    explicit BusRecorder(std::initializer_list<std::string> names) {
        for (const auto& n : names) MsgDispatcher::GetInstance().Subscribe(n, this);
    }
    ~BusRecorder() override { MsgDispatcher::GetInstance().UnSubscribe(this); }
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override {
        entries.push_back({msgName, args, engine::Time::TimeSinceStart()});
        return false;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : entries) n += e.name == name;
        return n;
    }
    const Entry* First(const std::string& name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    const Entry* Last(const std::string& name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<Entry> entries;
};

}  // namespace testsupport
