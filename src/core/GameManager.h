#pragma once
// The driver of a map scene: runs the game clock (a tick per 0.5 s of frame time), colours
// the sun and the inside light by the hour, publishes the areas' staff counts and opening
// states once the map is built, keeps the scene's room, admission and parking counters, marks
// the cheapest areas that can be built, skips the night on request, shows the task hint and
// the delayed tutorials, and changes scene when the current map changes.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

class GameManager : public engine::Component, public IMsgReceiver {
public:
    float m_timeCnt = 0;
    bool m_checkTask = true;
    float m_checkTaskDelay = 0;
    engine::Ref<engine::Text3D> m_capacityText;
    int m_curInsideCustomNum = 0;
    engine::Ref<engine::Text3D> m_roomText;
    int m_curUsedRoomNum = 0;
    engine::Ref<engine::Text3D> m_curParkText;
    // 0 dawn, 1 day, 2 evening, 3 night.
    std::vector<engine::Color> m_sunColorArr;
    // 0 day, 1 night.
    std::vector<engine::Color> m_insideLightColorArr;
    engine::Ref<engine::Light> m_sunLight;
    engine::Ref<engine::SceneObject> m_sunTf;
    engine::Ref<engine::Light> m_insideLight;
    engine::Ref<engine::Text> m_roleText;
    bool m_isInit = false;
    static inline bool m_isFirstLoad = false;
    float m_pauseTime = -1;
    int showSkipNightState = 0;
    int m_targetAmbientIndex = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void InitSun(int hour);
    void ChangeSun(int hour, int minute);
    void UpdateRoomNum();
    void UpdateAdmitNum();
    void UpdateParkNum();
    void CheckBuildTips();
    bool CheckBuildRegion(const std::string& regionId);
    void UpdateSkipNightEvent();
    void UpdateAmbientLight() {}

private:
    engine::Routine AfterStart();
    engine::Routine InitData();
    void LoadingMapFinish();
    void SkipNight();
    void ChangeScene(const std::string& mapId);
    void ShowTime();
    // Fades (seconds > 0) or sets a light to colour number index of the list.
    void SetLight(engine::Light* light, const std::vector<engine::Color>& colors, int index, float seconds,
                  const char* what);
    void PlaySound(const std::string& name);
    static int Deploy();
};
