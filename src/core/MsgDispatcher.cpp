/*
 * Keeps one list of receivers per message name and calls them in turn when the message is fired.
 * Handlers may subscribe, unsubscribe, fire again or destroy receivers while a delivery runs, and
 * much of the code exists to keep the running loops valid through that. Fire holds its list by
 * shared pointer and counts its nesting in depth_. Forget reads that count to choose between
 * erasing slots and blanking them, and the outermost Fire sweeps the blanks out afterwards.
 */
#include "core/MsgDispatcher.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "core/TypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

// Receivers firing messages from their handlers can recurse without end; a chain this deep is
// a loop, and dropping its next message is better than running out of stack.
constexpr int kMaxNesting = 64;

// The object's name is read only from a component that is alive and active; otherwise the log line
// carries the type name alone.
std::string Describe(IMsgReceiver* r) {
    if (auto* c = dynamic_cast<engine::Component*>(r); c && c->IsAlive() && c->IsActiveAndEnabled())
        return c->name() + " (" + TypeNames::Of(typeid(*r)) + ")";
    return TypeNames::Of(typeid(*r));
}

// The static registers the reset callback once. GetInstance arms it for each instance it makes and
// ResetForTests disarms it, so a bus created after a reset is covered again.
engine::ProcessState::Slot& ResetSlot() {
    static engine::ProcessState::Slot slot("MsgDispatcher", [] { MsgDispatcher::ResetForTests(); });
    return slot;
}
}  // namespace

MsgDispatcher& MsgDispatcher::GetInstance() {
    if (!m_Ins) {
        m_Ins = std::make_unique<MsgDispatcher>();
        ResetSlot().Arm();
    }
    return *m_Ins;
}

void MsgDispatcher::Subscribe(std::string_view msg, IMsgReceiver* recevier) {
    if (!recevier) {
        engine::Log::Error("SubscribeMsg : recevier == null");
        return;
    }
    if (Check(msg, recevier)) {
        engine::Log::Info("SubscribeMsg: recevier has been subscribed ,msg=" + std::string(msg) +
                          ",recevier=" + Describe(recevier));
        return;
    }
    auto it = m_Msgs.find(msg);
    // The key string and its list are built only for a name not seen before.
    if (it == m_Msgs.end()) it = m_Msgs.emplace(std::string(msg), std::make_shared<List>()).first;
    Slot slot;
    slot.receiver = recevier;
    // A receiver that is not an engine object has no life token, so Fire takes it as alive until
    // ForgetReceiver or an unsubscription removes its slot.
    if (auto* object = dynamic_cast<engine::Object*>(recevier)) slot.alive = object->LifeToken();
    it->second->push_back(std::move(slot));
}

void MsgDispatcher::UnSubscribe(std::string_view msg, IMsgReceiver* recevier) {
    if (!recevier) {
        engine::Log::Error("UnSubscribeMsg: recevier == null");
        return;
    }
    auto it = m_Msgs.find(msg);
    if (it == m_Msgs.end()) return;
    List& list = *it->second;
    auto pos = std::find_if(list.begin(), list.end(), [recevier](const Slot& s) { return s.receiver == recevier; });
    // An emptied list stays under its name, so a later Fire finds it and does not log the
    // missing-receiver warning.
    if (pos != list.end()) list.erase(pos);
}

void MsgDispatcher::UnSubscribe(IMsgReceiver* recevier) {
    if (!recevier) {
        engine::Log::Error("UnSubscribeMsg: recevier == null");
        return;
    }
    for (auto& [name, list] : m_Msgs)
        std::erase_if(*list, [recevier](const Slot& s) { return s.receiver == recevier; });
}

bool MsgDispatcher::Check(std::string_view msg, IMsgReceiver* recevier) const {
    if (!recevier) return false;
    auto it = m_Msgs.find(msg);
    if (it == m_Msgs.end()) return false;
    const List& list = *it->second;
    return std::any_of(list.begin(), list.end(), [recevier](const Slot& s) { return s.receiver == recevier; });
}

void MsgDispatcher::ClearAll() { m_Msgs.clear(); }

void MsgDispatcher::Fire(std::string_view msg, const std::vector<std::any>& args) {
    auto it = m_Msgs.find(msg);
    if (it == m_Msgs.end()) {
        engine::Log::Warning("Fire msg: msg has no receiver!" + std::string(msg));
        return;
    }
    // Handlers get this copy, which stays valid even if one of them frees the text that msg views.
    const std::string name(msg);
    // 64 deliveries can be in progress at once; a Fire from within the innermost is dropped before
    // it touches depth_.
    if (depth_ >= kMaxNesting) {
        engine::Log::Error("Fire msg: msg[" + name + "] dropped: messages nested too deep");
        return;
    }
    std::shared_ptr<List> list = it->second;
    ++depth_;
    // The length is read again at every step: receivers subscribed meanwhile are reached in
    // this delivery, and one that unsubscribes shifts the later ones down.
    for (size_t i = 0; i < list->size(); ++i) {
        // Copied rather than referenced, since a handler that subscribes to this name can make the
        // vector reallocate.
        Slot slot = (*list)[i];
        if (!slot.receiver || (slot.alive && !*slot.alive)) continue;
        bool consumed = false;
        try {
            consumed = slot.receiver->OnMsgHandler(name, args);
        } catch (const std::exception& e) {
            engine::Log::Warning("fire error:" + TypeNames::Of(typeid(e)) + ": " + e.what());
            // Leaves the loop rather than the function, so that depth_ is still lowered below.
            break;
        } catch (...) {
            engine::Log::Warning("fire error:unknown exception");
            break;
        }
        if (consumed) {
            engine::Log::Warning("Fire msg: msg[" + name + "] has been stop fire!");
            break;
        }
    }
    --depth_;
    // Only the outermost delivery may compact the lists; an inner one would shift slots under the
    // loops still running around it.
    if (depth_ == 0 && hasEmptySlots_) PurgeEmptySlots();
}

void MsgDispatcher::ForgetReceiver(IMsgReceiver* recevier) {
    // Does not go through GetInstance, so a receiver destroyed after a reset does not bring a new
    // bus to life.
    if (m_Ins) m_Ins->Forget(recevier);
}

void MsgDispatcher::Forget(IMsgReceiver* recevier) {
    for (auto& [name, list] : m_Msgs) {
        if (depth_ == 0) {
            std::erase_if(*list, [recevier](const Slot& s) { return s.receiver == recevier; });
            continue;
        }
        // During a delivery the slot only goes empty, so that no living receiver is skipped.
        for (Slot& s : *list)
            if (s.receiver == recevier) {
                s.receiver = nullptr;
                s.alive.reset();
                hasEmptySlots_ = true;
            }
    }
}

void MsgDispatcher::PurgeEmptySlots() {
    hasEmptySlots_ = false;
    for (auto& [name, list] : m_Msgs)
        std::erase_if(*list, [](const Slot& s) { return s.receiver == nullptr; });
}

void MsgDispatcher::ResetForTests() {
    m_Ins.reset();
    ResetSlot().Disarm();
}
