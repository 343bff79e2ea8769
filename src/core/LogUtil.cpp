/*
 * Wraps each message in a level prefix and a colour tag and passes it to the engine log at the
 * matching severity.
 */
#include "core/LogUtil.h"

#include <string>

#include "engine/core/Log.h"

namespace {
// W("low") logs "W-----<color=yellow>low</color>"; the prefix stays outside the colour markup.
std::string Tagged(const char* prefix, const char* colour, std::string_view msg) {
    std::string line = prefix;
    line += "<color=";
    line += colour;
    line += ">";
    line += msg;
    line += "</color>";
    return line;
}
}  // namespace

void LogUtil::I(std::string_view msg) { engine::Log::Info(Tagged("I-----", "green", msg)); }
void LogUtil::U(std::string_view msg) { engine::Log::Info(Tagged("U-----", "blue", msg)); }
void LogUtil::W(std::string_view msg) { engine::Log::Warning(Tagged("W-----", "yellow", msg)); }
void LogUtil::E(std::string_view msg) { engine::Log::Error(Tagged("E-----", "red", msg)); }
