#pragma once
// A receiver of the event bus. OnMsgHandler returns true to consume the message: delivery
// stops after this receiver. A receiver leaves every list of the bus when it is destroyed.
#include <any>
#include <string>
#include <vector>

class IMsgReceiver {
public:
    IMsgReceiver() = default;
    // A copy is a new receiver: it is subscribed nowhere.
    IMsgReceiver(const IMsgReceiver&) {}
    IMsgReceiver& operator=(const IMsgReceiver&) { return *this; }
    virtual ~IMsgReceiver();

    virtual bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) = 0;
};
