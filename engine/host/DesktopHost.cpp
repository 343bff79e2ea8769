/*
 * Records outgoing host calls and plays back scripted answers. Call() and CallSecret() both end in
 * Record(), which picks an answer by method name and puts it on a list with a countdown; Poll()
 * counts down and hands the due ones to Deliver(). An answer must be scripted before the call it
 * is for, since the choice is made while the call is recorded.
 */
#include "engine/host/DesktopHost.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void DesktopHost::Call(const std::string& method, const std::vector<std::string>& args) {
    Record(method, args, false);
}

void DesktopHost::CallSecret(const std::string& method, const std::vector<std::string>& args) {
    Record(method, args, true);
}

void DesktopHost::Record(const std::string& method, const std::vector<std::string>& args, bool secret) {
    if (method.empty()) {
        Log::Warning("host call refused: empty method name");
        return;
    }
    std::string line = "host call " + method + " [";
    if (secret) {
        line += std::to_string(args.size()) + " arguments redacted";
    } else {
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    }
    Log::Info(line + "]");
    calls_.push_back({method, args, secret});

    std::optional<Answer> answer;
    // A queued answer is used up by one call, while the default is copied and serves again. An
    // emptied queue stays in the map, hence the check for empty.
    if (auto q = queued_.find(method); q != queued_.end() && !q->second.empty()) {
        answer = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto d = defaults_.find(method); d != defaults_.end()) {
        answer = d->second;
    }
    // Scheduled, never delivered here: the caller must not be re-entered from its own call.
    if (answer)
        scheduled_.push_back({std::move(answer->callback), std::move(answer->payload),
                              std::max(1, answer->delayPolls)});
}

void DesktopHost::Poll() {
    // Due entries leave scheduled_ before any callback runs, because a callback may call the host
    // again and append to that vector, which would invalidate the iterator.
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // An answer with delayPolls 3 goes from 3 to 0 over three polls and is delivered in the
        // third.
        if (--it->pollsLeft <= 0) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers to calls made by these callbacks wait for a later Poll.
    for (auto& d : due) Deliver(d.callback, d.payload);
}

void DesktopHost::QueueAnswer(const std::string& method, Answer answer) {
    if (method.empty() || answer.callback.empty()) {
        Log::Warning("host script: answer refused: empty method or callback name");
        return;
    }
    queued_[method].push_back(std::move(answer));
}

void DesktopHost::SetDefaultAnswer(const std::string& method, std::optional<Answer> answer) {
    if (!answer) {
        defaults_.erase(method);
        return;
    }
    if (method.empty() || answer->callback.empty()) {
        Log::Warning("host script: default answer refused: empty method or callback name");
        return;
    }
    defaults_[method] = std::move(*answer);
}

void DesktopHost::ClearScript() {
    queued_.clear();
    defaults_.clear();
}

}  // namespace engine
