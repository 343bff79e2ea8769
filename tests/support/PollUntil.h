#pragma once
// Bounded wall-clock wait for results that arrive on other threads: calls `poll` (for
// example an HttpClient's Poll) and checks `done` until it holds or the time is up.
#include <functional>

namespace testsupport {

bool PollUntil(const std::function<bool()>& done, double wallSeconds, const std::function<void()>& poll = {});

}  // namespace testsupport
