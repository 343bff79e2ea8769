/*
 * Keeps one handler for the whole program and forwards each request to it together with the
 * caller's callback, which this code never calls itself.
 */
#include "engine/assets/SpriteAtlasRequests.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so a handler can be set even while other statics are being initialized.
SpriteAtlasRequests::Handler& Current() {
    static SpriteAtlasRequests::Handler handler;
    return handler;
}
}  // namespace

void SpriteAtlasRequests::SetHandler(Handler handler) { Current() = std::move(handler); }

bool SpriteAtlasRequests::HasHandler() { return static_cast<bool>(Current()); }

bool SpriteAtlasRequests::Request(const std::string& tag, Callback done) {
    if (!Current()) {
        Log::Warning("sprite atlas '" + tag + "' was asked for, but no atlas loader is registered");
        return false;
    }
    auto handler = Current();  // the handler may replace itself
    handler(tag, std::move(done));
    return true;
}

}  // namespace engine
