#pragma once
// A second, delegate-based bus without instance. Handlers run in the order added; a name's
// entry goes when its last handler is removed. Handlers are removed by the id Add returns.
#include <any>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Callback.h"

class MsgSystem {
public:
    static int Add(std::string_view eventType, Callback handler);
    static void Remove(std::string_view eventType, int handlerId);
    static void Dispatch(std::string_view eventType, const std::vector<std::any>& arg = {});
    static void MarkAsPersistent(std::string_view eventType);
    // Removes every entry whose name is not persistent.
    static void Clear();
    static void Init() {}
    static void PrintEventTable() {}

private:
    using Handlers = std::vector<std::pair<int, Callback>>;
    static void Made();
    static void OnAdding(std::string_view eventType);
    static void OnRemoved(std::string_view eventType);

    static inline std::map<std::string, Handlers, std::less<>> eventTable;
    static inline std::vector<std::string> persistentMessages;
    static inline int nextId = 1;
};
