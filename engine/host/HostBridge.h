#pragma once
// The bridge to the platform's host activity: calls go out by method name with text
// arguments, callbacks come back by method name with one text payload.
// Main thread only. Callbacks are delivered from Poll(), which the engine runs once per
// frame, and never from inside Call, so a receiver may call the host again without
// re-entering itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostBridge {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& payload)>;

    virtual ~HostBridge() = default;

    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    // For arguments that hold secrets (device or account ids, tokens): never logged.
    virtual void CallSecret(const std::string& method, const std::vector<std::string>& args) = 0;
    virtual void Poll() = 0;

    void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

    // The process-wide bridge; a desktop host until another is set. Setting null restores a
    // fresh desktop host. Not to be replaced from inside one of its own callbacks.
    static HostBridge& Current();
    static void SetCurrent(std::unique_ptr<HostBridge> bridge);

protected:
    // Hands one callback to the receiver; logs its name and payload length only.
    void Deliver(const std::string& method, const std::string& payload);

private:
    Receiver receiver_;
};

}  // namespace engine
