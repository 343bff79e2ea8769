/*
 * Sets one float on the water material for day or night. Start finds the material, applies night,
 * then subscribes, so a later message overrides the default; OnDestroy unsubscribes so no message
 * reaches a dead component.
 */
#include "world/WaterColor.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENGINE_COMPONENT(WaterColor);

void WaterColor::Start() {
    if (auto* r = GetComponent<engine::Renderer>()) m_waterMat = r->sharedMaterial();
    if (!m_waterMat) engine::Log::Error("WaterColor: '" + name() + "' has no water material");
    // Night until the map scene says otherwise.
    SetLight(WorkType::night);
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_DayNightChange, this);
}

void WaterColor::OnDestroy() { MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_DayNightChange, this); }

bool WaterColor::OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) {
    // The first argument must be packed as an int: std::any_cast throws for a WorkType, and at(0)
    // throws on an empty list.
    if (msg == GameEvents::Msg_DayNightChange) SetLight(static_cast<WorkType>(std::any_cast<int>(args.at(0))));
    return false;
}

void WaterColor::SetLight(WorkType workType) {
    if (m_waterMat) m_waterMat->SetFloat(kLightIntense, workType == WorkType::night ? kNightIntense : kDayIntense);
}
