#pragma once
// Patch slots by method name, consulted before a method runs its own code. Nothing in the
// engine fills them (downloaded code is never run), so only tests register patches.
// Main thread only.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PatchRegistry {
public:
    using Patch = std::function<std::any(const std::vector<std::any>& args)>;

    static void Register(const std::string& method, Patch patch);
    static bool IsPatched(const std::string& method);
    // Empty when the method is not patched.
    static Patch Find(const std::string& method);
    static void Clear();
};

}  // namespace engine
