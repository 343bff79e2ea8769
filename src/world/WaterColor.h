/*
 * Joins a scene component with a message receiver, so the shift change that arrives as a message
 * ends up as a material value.
 */
#pragma once
// Darkens the water at night through its material's "_LightIntense".
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "world/WorkType.h"

namespace engine {
// Enough for the shared_ptr member; calling the material needs its full header.
class Material;
}

class WaterColor : public engine::Component, public IMsgReceiver {
public:
    static constexpr char kLightIntense[] = "_LightIntense";
    static constexpr float kDayIntense = 1;
    // A quarter of the day value.
    static constexpr float kNightIntense = 0.25f;

    std::shared_ptr<engine::Material> m_waterMat;

    void Start() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) override;
    void SetLight(WorkType workType);
};
