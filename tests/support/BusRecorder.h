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
    explicit BusRecorder(std::initializer_list<std::string> names);
    ~BusRecorder() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;
    std::vector<std::string> Names() const;
    size_t Count(const std::string& name) const;
    const Entry* First(const std::string& name) const;
    const Entry* Last(const std::string& name) const;
    std::vector<Entry> entries;
};

}  // namespace testsupport
