#pragma once
// The calendar clock the game reads for "local time now". Headless runs and tests start it at
// a settable date and advance it with unscaled frame time; the interactive run reads the
// system clock.
#include <cstdint>

namespace engine {

class WallClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t NowMillis();
    static int64_t NowSeconds() { return NowMillis() / 1000; }
    // Virtual mode: starts at the given instant and advances only with Advance().
    static void SetVirtual(int64_t startMillis);
    static void UseSystemClock();
    static bool IsVirtual();
    static void Advance(double seconds);
    // Offset of the local time zone from UTC in seconds (a setting; 0 by default).
    static int UtcOffsetSeconds();
    static void SetUtcOffsetSeconds(int seconds);
};

}  // namespace engine
