/*
 * Serves the current UTC time in milliseconds, from the system clock or from a counter that tests
 * drive. SetVirtual() must come before Advance(), which does nothing while the system clock is in
 * use.
 */
#include "engine/core/WallClock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {
std::atomic<bool> g_virtual{false};
std::atomic<int64_t> g_millis{0};
double g_fraction = 0;  // sub-millisecond remainder of virtual advances (main thread)
std::atomic<int> g_offset{0};
}  // namespace

int64_t WallClock::NowMillis() {
    if (g_virtual) return g_millis;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetVirtual(int64_t startMillis) {
    g_virtual = true;
    g_millis = startMillis;
    g_fraction = 0;
}

void WallClock::UseSystemClock() { g_virtual = false; }
bool WallClock::IsVirtual() { return g_virtual; }

void WallClock::Advance(double seconds) {
    if (!g_virtual || seconds <= 0) return;
    // The part below one millisecond carries over, so short frames lose no time: two steps of
    // 0.0166 s give 16.6 and then 17.2 ms, adding 16 and 17 with 0.2 kept.
    double ms = seconds * 1000.0 + g_fraction;
    double whole = std::floor(ms);
    g_fraction = ms - whole;
    g_millis += static_cast<int64_t>(whole);
}

int WallClock::UtcOffsetSeconds() { return g_offset; }
void WallClock::SetUtcOffsetSeconds(int seconds) { g_offset = seconds; }

}  // namespace engine
