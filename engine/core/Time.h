#pragma once
// Frame time of the running engine. Scaled time stands still at time scale 0; unscaled and
// real time go on.
namespace engine {

class Time {
public:
    static float DeltaTime();          // scaled frame time
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double TimeSinceStart();    // scaled seconds since start, at this frame's start
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static double TimeSinceLevelLoad();  // scaled seconds since the active scene loaded
    static long FrameCount();
};

}  // namespace engine
