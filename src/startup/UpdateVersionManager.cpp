/*
 * Fetches a version text over HTTP, parses it and the app's own version into number lists, and
 * compares the two. CheckVersion starts the routine, which leaves its results in the public fields
 * and reports through the callback. Every failure ends in a logged error and a callback with
 * false, so a caller cannot tell it from an up-to-date app by the argument alone.
 */
#include "startup/UpdateVersionManager.h"

#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "startup/UpdateManager.h"

ENGINE_COMPONENT(UpdateVersionManager);

// An empty list stands for every rejected text. " 1.20\n" gives {1, 20}; "1..2" and "1.2." fail on
// an empty part, "7" on having fewer than two parts.
UpdateVersionManager::Version UpdateVersionManager::ParseVersion(const std::string& text) {
    // Blanks and a line end around the text are allowed, as a hand-written file has them.
    size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::string_view rest(text.data() + b, e - b + 1);
    Version out;
    while (true) {
        size_t dot = rest.find('.');
        std::string_view part = rest.substr(0, dot);
        // Nine digits are at most 999999999, which fits an int, so the sum below cannot overflow.
        if (part.empty() || part.size() > 9) return {};
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return {};
            value = value * 10 + (c - '0');
        }
        out.push_back(value);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (out.size() < 2 || out.size() > 4) return {};
    return out;
}

// Leading zeros are lost on the way through ParseVersion: "1.02" comes back as "1.2".
std::string UpdateVersionManager::VersionText(const Version& version) {
    std::string text;
    for (size_t i = 0; i < version.size(); ++i) text += (i ? "." : "") + std::to_string(version[i]);
    return text;
}

// Clears the flag first, so a failed check does not leave the answer of an earlier one behind.
void UpdateVersionManager::CheckVersion(std::function<void(bool)> onComplate) {
    IsNeedUpdate = false;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_ShowLoadingContent, {std::string("Checking Version...")});
    StartRoutine(progress(std::move(onComplate)));
}

// The callback is taken by value because the routine outlives the call that started it. An empty
// callback is allowed.
engine::Routine UpdateVersionManager::progress(std::function<void(bool)> onComplate) {
    auto op = engine::Engine::Current()->Http().Get(GameConfigs::ServerVersionUrl());
    co_yield op;
    std::string failure = op->error;
    // A transport error keeps its own text; the status is looked at when the request itself went
    // through.
    if (failure.empty() && op->status != 200) failure = "HTTP status " + std::to_string(op->status);
    if (failure.empty()) {
        onlineVersion = ParseVersion(op->body);
        curVersion = ParseVersion(UpdateManager::AppVersion);
        if (onlineVersion.empty() || curVersion.empty()) failure = "not a version: '" + op->body.substr(0, 40) + "'";
    }
    if (!failure.empty()) {
        engine::Log::Error(failure);
        if (onComplate) onComplate(false);
        co_return;
    }
    // Tests for difference, not for order: an app ahead of the server is flagged as well, and {1,
    // 2} differs from {1, 2, 0}.
    if (curVersion != onlineVersion) {
        engine::Log::Info("当前版本不是最新版本(" + VersionText(curVersion) + "),请及时更新到最新版本(" +
                          VersionText(onlineVersion) + ")");
        IsNeedUpdate = true;
    }
    engine::Log::Info("版本检测完成!");
    if (onComplate) onComplate(IsNeedUpdate);
    co_yield engine::NextFrame{};
}
