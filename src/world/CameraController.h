#pragma once
// The main camera of a map scene: looks down on the map at a fixed angle with an orthographic
// projection; one finger drags it (coasting after release), two fingers pinch-zoom it, inside
// a frame of positions that narrows as it zooms out. Other parts fly it to a region, a
// facility or a point, back to the remembered size, or make it follow a target. It keeps the
// scene's audio listener (child "audioListener") on the ground at the screen centre.
#include <functional>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class CameraController : public engine::Component {
public:
    static inline engine::Ref<CameraController> Instance;

    int GameFrame = 30;
    engine::Vector3 centerOffset{-118, 100, -118};
    engine::Vector3 offset{-124, 100, -124};
    float m_ScaleMax = 30;
    float m_ScaleMin = 10;
    engine::Vector3 LBCornerPos;
    engine::Vector3 RTCornerPos;
    float m_Left = 0, m_Right = 0, m_Back = 0, m_Front = 0;
    float moveDuration = 0.1f;
    float velocityPower = 10;
    engine::Ease EaseType = engine::Ease::Linear;
    float m_lookDownAspect = 1.95f;
    float m_screenWidth = 0, m_screenHeight = 0, m_screenAspect = 1;
    float m_cameraViewHeight = 0;
    float m_screenToCameraRate = 0;
    float m_cameraOriginSize = 0;
    bool isOpen = false;
    bool m_bMove = false;
    bool m_touchDown = false;
    engine::Vector3 m_vTouchPoint;
    engine::Vector3 m_dragStartPos, m_dragTargetPos;
    engine::Vector3 m_dragRightDir, m_dragForwardDir;
    engine::Vector3 m_vFingerPoint1, m_vFingerPoint2;
    engine::Vector3 velotity;
    float speed = 0, accel = 0;
    engine::Vector3 m_dragDir;
    engine::Ref<engine::SceneObject> m_cameraTarget;
    bool m_cameraMoving = false;
    bool ClickToStopFolow = false;
    bool m_movingToTarget = false;
    float m_updateAudioListenerTime = 0;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Flies to a region; `size` is used when the region has no outline box. With showUI the
    // view is shifted so the region stays clear of the panel that opens.
    void LookRegion(const std::string& regionName, bool showUI, std::function<void()> callback = {},
                    engine::Vector3 off = {}, float size = 20);
    // Flies to the placed model of a scene-area facility; enter remembers the size to return to.
    void LookModel(int facilityId, bool enter, std::function<void()> callback = {});
    void SetTargetPos(engine::Vector3 targetPoint, float cameraSize, std::function<void()> callback = {},
                      bool resetSize = false);
    // Back to the remembered size; the position stays.
    void ResetPos();
    // Follows a target (clickStop: the next press stops it); no target stops following.
    void SetFollow(engine::Ref<engine::SceneObject> targetTf, bool clickStop = false);
    bool IsFollowing() const;
    void LookEmployer(engine::Vector3 pos, float cameraSize);

    void UpdateCameraSize(float size, bool checkFrame);
    // The view height, the drag rate and the frame of positions for the orthographic size s.
    void UpdateFrame(float s);
    void CheckFrame();
    void UpdateCamera();
    void UpdateAudioListener();

private:
    engine::Camera* Cam() const;
    float Size() const;
    engine::Tween SizeTween(float to, float seconds);
    void BeginScriptedMove();

    engine::Ref<engine::Camera> camera_;
    engine::Tween dragTween_;
};
