/*
 * Keeps one process-wide bundle of built-in resources: Open replaces it, Close unloads it but
 * leaves assets already handed out alive, and the reset slot at the end calls Close.
 */
#include "engine/assets/BuiltinResources.h"

#include <filesystem>
#include <system_error>
#include "engine/core/ProcessState.h"

namespace engine {
namespace {
std::shared_ptr<Bundle>& Current() {
    static std::shared_ptr<Bundle> bundle;
    return bundle;
}
}  // namespace

std::string BuiltinResources::DefaultFile() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kFileName;
    return (exe.parent_path() / kFileName).string();
}

bool BuiltinResources::Open(const std::string& file) {
    // Must come before loading, because Bundle refuses a name that is already loaded. It also
    // means that a failed Open leaves nothing open.
    Close();
    auto b = Bundle::LoadFromFile(file);
    if (!b) {
        Log::Error("the built-in resources cannot be opened from '" + file + "'");
        return false;
    }
    if (b->Name() != kBundleName) {
        Log::Error("'" + file + "' holds the bundle '" + b->Name() + "', not the built-in resources");
        b->Unload(false);
        return false;
    }
    Current() = std::move(b);
    return true;
}

void BuiltinResources::Close() {
    if (Current()) Current()->Unload(false);
    Current().reset();
}

// GetBundle hands the bundle out, so a caller may have unloaded it; holding the pointer is not
// enough.
bool BuiltinResources::IsOpen() { return Current() && Current()->IsLoaded(); }

std::shared_ptr<Bundle> BuiltinResources::GetBundle() { return IsOpen() ? Current() : nullptr; }

}  // namespace engine

namespace engine {
namespace {
// The built-ins are opened again by whoever starts anew after the process-wide reset.
const ProcessState::Slot g_processReset("built-in resources", [] { BuiltinResources::Close(); }, ProcessState::kEngine, true);
}  // namespace
}  // namespace engine
