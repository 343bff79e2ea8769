/*
 * Loops over poll, check and a one-millisecond sleep, timed on the steady clock so that a change
 * of system time cannot alter the wait.
 */
#include "support/PollUntil.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool PollUntil(const std::function<bool()>& done, double wallSeconds, const std::function<void()>& poll) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (true) {
        if (poll) poll();
        if (done()) return true;
        // Tested after the check, so even a zero wait checks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
