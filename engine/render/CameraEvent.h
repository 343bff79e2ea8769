#pragma once
// The points in a camera's drawing where attached command buffers run, in drawing order.
namespace engine {

enum class CameraEvent {
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeForwardAlpha,
    AfterForwardAlpha,
    BeforeImageEffects,
    AfterImageEffects,
    AfterEverything,
};

constexpr int kCameraEventCount = static_cast<int>(CameraEvent::AfterEverything) + 1;

}  // namespace engine
