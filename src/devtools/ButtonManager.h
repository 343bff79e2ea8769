#pragma once
// The editor's process-wide button table: one handler value per panel, tied to the handler
// type of the first handler added under that key. The panels broadcast their clicks, the
// editor controller listens. Mismatches raise ButtonEventException with the table's texts.
#include <any>
#include <map>
#include <string>

#include "devtools/BtnType.h"
#include "devtools/ButtonEventException.h"
#include "devtools/CallBack.h"

class ButtonManager {
public:
    struct Entry {
        std::any value;        // a CallBack<...>; no value while empty
        std::string typeName;  // of the value; empty while empty
    };
    static inline std::map<BtnType, Entry> mEventTable;

    template <class... A>
    static void AddListener(BtnType type, CallBack<A...> handler) {
        OnListener(type, CallBack<A...>::TypeName());
        if (handler.Empty()) return;
        Entry& e = mEventTable[type];
        if (e.typeName.empty()) {
            e.value = handler;
            e.typeName = CallBack<A...>::TypeName();
        } else {
            std::any_cast<CallBack<A...>&>(e.value).Append(handler);
        }
    }

    template <class... A>
    static void RemoveListener(BtnType type, CallBack<A...> handler) {
        OnListenerRemoving(type, CallBack<A...>::TypeName());
        Entry& e = mEventTable[type];
        auto& value = std::any_cast<CallBack<A...>&>(e.value);
        value.RemoveLast(handler);
        if (value.Empty()) {
            e.value.reset();
            e.typeName.clear();
        }
        OnListenerRemoved(type);
    }

    template <class... A>
    static void Broadcast(BtnType type, A... args) {
        auto it = mEventTable.find(type);
        if (it == mEventTable.end()) return;
        if (it->second.typeName != CallBack<A...>::TypeName())
            throw ButtonEventException("广播事件错误：事件" + BtnTypeName(type) + "对应的委托具有不同的类型" +
                                       it->second.typeName);
        const CallBack<A...> value = std::any_cast<const CallBack<A...>&>(it->second.value);
        value(args...);
    }

    // The checks the operations share: an entry for the key exists afterwards; a handler of
    // another type than the entry's raises.
    static void OnListener(BtnType type, const std::string& handlerType);
    static void OnListenerRemoving(BtnType type, const std::string& handlerType);
    // Drops the key's entry once it is empty.
    static void OnListenerRemoved(BtnType type);
};
