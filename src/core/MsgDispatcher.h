#pragma once
// The process-wide event bus. A message is a name (GameEvents) and an argument array:
// texts as std::string, whole numbers and enumeration values as int (int64_t for longs),
// other numbers as double, flags as bool, engine objects as engine::Ref<T>, records by value.
// Delivery is synchronous, in subscription order, on the main thread.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IMsgReceiver.h"

class MsgDispatcher {
public:
    static MsgDispatcher& GetInstance();

    MsgDispatcher() = default;
    MsgDispatcher(const MsgDispatcher&) = delete;
    MsgDispatcher& operator=(const MsgDispatcher&) = delete;

    // A receiver is in a name's list at most once.
    void Subscribe(std::string_view msg, IMsgReceiver* recevier);
    void UnSubscribe(std::string_view msg, IMsgReceiver* recevier);
    // Removes the receiver from the list of every name.
    void UnSubscribe(IMsgReceiver* recevier);
    bool Check(std::string_view msg, IMsgReceiver* recevier) const;
    void ClearAll();
    // The same array reaches every receiver. A receiver that returns true or throws ends the
    // delivery; nothing it throws reaches the caller.
    void Fire(std::string_view msg, const std::vector<std::any>& args = {});

    // Called as a receiver is destroyed: its slots go empty at once.
    static void ForgetReceiver(IMsgReceiver* recevier);
    // Forgets every name and the instance (the process-wide reset).
    static void ResetForTests();

private:
    struct Slot {
        IMsgReceiver* receiver = nullptr;
        // Set for receivers that are engine objects: reads false once the object is destroyed.
        std::shared_ptr<bool> alive;
    };
    using List = std::vector<Slot>;

    void Forget(IMsgReceiver* recevier);
    void PurgeEmptySlots();

    // A delivery holds its list, so that ClearAll during it cannot pull the list away.
    std::map<std::string, std::shared_ptr<List>, std::less<>> m_Msgs;
    int depth_ = 0;
    bool hasEmptySlots_ = false;

    static inline std::unique_ptr<MsgDispatcher> m_Ins;
};
