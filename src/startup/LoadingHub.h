#pragma once
// The blocking spinner inside the template "LoadingWindow": a ring of eight dots whose
// brightness runs clockwise, ten steps a second. It hides its object after 20 s of real time,
// so that a reply that never comes cannot block the screen for good.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class LoadingHub : public engine::Component {
public:
    static constexpr float ShowMaxTime = 20.0f;
    static constexpr float RotSpeed = 0.1f;
    static constexpr int DotCount = 8;

    // The dots in ring order, from the top clockwise; built on the first frame.
    std::vector<engine::Ref<engine::Image>> _loadingImages;
    float m_showTimeCnt = 0;
    float m_rotTimeCnt = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Starts the 20 s again, as an activation does.
    void RestartShowTime() { m_showTimeCnt = 0; }

private:
    void BuildRing();
};
