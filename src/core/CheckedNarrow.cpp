#include "core/CheckedNarrow.h"

#include <set>

#include "engine/core/Log.h"

namespace {
// Sites are string literals of the code, so the set stays as small as the code.
std::set<std::string>& Logged() {
    static std::set<std::string> sites;
    return sites;
}
}  // namespace

void CheckedNarrow::ResetForTests() { Logged().clear(); }

void CheckedNarrow::Report(const char* site, const std::string& value, const std::string& clamped) {
    if (!Logged().insert(site ? site : "").second) return;
    engine::Log::Warning(std::string("number out of range at ") + (site ? site : "?") + ": " + value + " read as " +
                         clamped + " (later ones here are not logged)");
}
