#pragma once
// The host activity on the desktop: logs every call and answers from a script, so that a
// run or a test can play a sign-in, a finished advertisement or a share. With no script,
// calls are logged and never answered.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

class DesktopHost : public HostBridge {
public:
    struct Answer {
        std::string callback;
        std::string payload;
        // Poll() calls until delivery; values below 1 mean the next Poll().
        int delayPolls = 1;
    };
    struct CallRecord {
        std::string method;
        std::vector<std::string> args;
        bool secret = false;
    };

    void Call(const std::string& method, const std::vector<std::string>& args) override;
    void CallSecret(const std::string& method, const std::vector<std::string>& args) override;
    void Poll() override;

    // Answers for one method, used in order, one per call.
    void QueueAnswer(const std::string& method, Answer answer);
    // The answer for a call of the method when its queue is empty; nullopt: no answer.
    void SetDefaultAnswer(const std::string& method, std::optional<Answer> answer);
    // Forgets queued and default answers; callbacks already scheduled are still delivered.
    void ClearScript();

    // Every call made, arguments in full (they stay in memory, never in the log).
    const std::vector<CallRecord>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    struct Scheduled {
        std::string callback;
        std::string payload;
        int pollsLeft;
    };

    void Record(const std::string& method, const std::vector<std::string>& args, bool secret);

    std::map<std::string, std::deque<Answer>> queued_;
    std::map<std::string, Answer> defaults_;
    std::vector<Scheduled> scheduled_;
    std::vector<CallRecord> calls_;
};

}  // namespace engine
