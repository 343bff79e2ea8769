/*
 * Moves and zooms the game camera. Update turns drags and pinches into a target position or a view
 * size, and LateUpdate applies the drag, its coast or the follow of a target. LookRegion,
 * LookModel and SetTargetPos start scripted moves instead: BeginScriptedMove raises
 * m_movingToTarget, which holds LateUpdate back until the flag is cleared. UpdateFrame derives the
 * drag rate and the position limits from the view size, so it has to run again after a zoom and
 * before the next drag. ResetPos goes back to the size kept in m_cameraOriginSize.
 */
#include "world/CameraController.h"

#include <algorithm>
#include <string>

#include "core/GlobalDataManater.h"
#include "core/SceneHelper.h"
#include "core/TaskletManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/ModelManager.h"

ENGINE_COMPONENT(CameraController, FIELD(GameFrame), FIELD(centerOffset), FIELD(offset), FIELD(m_ScaleMax),
                 FIELD(m_ScaleMin), FIELD(LBCornerPos), FIELD(RTCornerPos), FIELD(moveDuration), FIELD(velocityPower),
                 FIELD(EaseType));

namespace {

using engine::Vector3;

// About the square root of 2: the camera looks across the ground axes at 45 degrees.
constexpr float kDiagonal = 1.414f;
// In squared pixels, so a press becomes a drag after a little more than 3 pixels.
constexpr float kSlideDistanceSqr = 10;
constexpr float kAudioListenerPeriod = 0.5f;
constexpr float kFollowSmoothTime = 0.5f;

// Critically damped approach to a target (the usual game smoothing: no overshoot, the
// velocity carried between frames).
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    // With no time passed, as in a paused game, nothing moves and the division by dt below is
    // never reached.
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // With a smooth time of 0.5 omega is 4. At dt 0.02, x is 0.08 and decay about 0.923, so from
    // rest a distance of 10 shrinks to about 9.97 in the first frame and the velocity builds up
    // from there.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = target + (change + temp) * decay;
    // A positive product means the step went past the target. The position is then put on the
    // target, which makes the velocity zero.
    if (Vector3::Dot(target - current, out - target) > 0) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

// Declared ahead because LookModel starts it before its body appears.
engine::Routine FrameModel(engine::Ref<CameraController> self, int facilityId, bool enter,
                           std::function<void()> callback);

// Releases the camera after the opening move of SetFollow. It holds a reference because the camera
// may be destroyed during the wait.
engine::Routine EndScriptedMoveAfter(engine::Ref<CameraController> self, double seconds) {
    co_yield engine::WaitSeconds{seconds};
    if (CameraController* c = self.Get()) c->m_movingToTarget = false;
}

// The world box of a model: its own renderer's box (or a point at its position), grown by
// every renderer below it that is not part of a particle effect.
engine::Bounds ModelBounds(const engine::SceneObject& model) {
    const engine::Renderer* own = model.GetComponent<engine::Renderer>();
    // Starting from the model's own position matters: an empty box at the world's origin would
    // stretch the result all the way there.
    engine::Bounds b = own ? own->bounds() : engine::Bounds(model.transform().Position(), {});
    for (const engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>())
        if (!r->gameObject().GetComponent<engine::ParticleSystem>()) b.Encapsulate(r->bounds());
    return b;
}

}  // namespace

engine::Camera* CameraController::Cam() const { return camera_.Get(); }

float CameraController::Size() const {
    engine::Camera* cam = Cam();
    return cam ? cam->orthographicSize : 0;
}

// Builds the zoom animation that the other methods chain and time. The getter and setter check
// their reference on each use, so a camera destroyed midway is left alone. Without a camera the
// tween is empty.
engine::Tween CameraController::SizeTween(float to, float seconds) {
    engine::Camera* cam = Cam();
    if (!cam) return {};
    engine::Ref<engine::Camera> ref(cam);
    return engine::Tweens::To([ref] { return ref ? ref->orthographicSize : 0.0f; },
                              [ref](float v) {
                                  if (ref) ref->orthographicSize = v;
                              },
                              to, seconds)
        .SetTarget(engine::Ref<engine::Object>(cam));
}

void CameraController::Awake() {
    engine::Screen::SetTargetFrameRate(GameFrame);
    Instance = engine::Ref<CameraController>(this);
    gameObject().SetTag("MainCamera");

    engine::Camera* cam = GetComponent<engine::Camera>();
    // A camera on the same object comes first, the scene's main camera is the fallback.
    if (!cam) cam = engine::Camera::Main();
    if (!cam) engine::Log::Error("CameraController: '" + name() + "' has no camera");
    camera_ = engine::Ref<engine::Camera>(cam);

    m_dragTargetPos = transform().Position();
    m_cameraOriginSize = Size();
    m_dragRightDir = transform().Right();
    Vector3 forward = transform().Forward();
    // Flattened and normalised, so an upward drag moves the camera level with the ground and at
    // full length despite its downward tilt.
    forward.y = 0;
    m_dragForwardDir = forward.Normalized();

    m_lookDownAspect = 1.95f;
    // Read once here: the drag rate, the limits and the region framing all build on these values.
    m_screenWidth = static_cast<float>(engine::Screen::Width());
    m_screenHeight = static_cast<float>(engine::Screen::Height());
    m_screenAspect = m_screenWidth / m_screenHeight;
    // The limits are worked out, but with false the starting position is not pulled inside them.
    UpdateCameraSize(m_cameraOriginSize, false);

    // A tutorial still at its beginning starts from a fixed view instead of the scene's own.
    if (Tutorial::TutorialManager::IsTutorial && GlobalDataManater::Instance().TutorialIndex <= 0) {
        transform().SetPosition({-3, 100, -361});
        if (cam) cam->orthographicSize = 56;
    }
}

void CameraController::OnDestroy() {
    // Cleared only if it still points here, so a newer camera that has taken over stays
    // registered.
    if (Instance.Get() == this) Instance = {};
    // The drag tween moves this transform and must not outlive it.
    dragTween_.Kill();
}

// Applies a size and brings the limits in line with it. A size beyond the range bounces: the view
// goes 2 units past the limit and back, 0.2 seconds each way. A size within the range is set at
// once.
void CameraController::UpdateCameraSize(float size, bool checkFrame) {
    float s = size;
    if (size > m_ScaleMax) {
        if (engine::Camera* cam = Cam())
            engine::Tweens::Sequence()
                .Append(SizeTween(m_ScaleMax + 2, 0.2f))
                .Append(SizeTween(m_ScaleMax, 0.2f))
                .SetTarget(engine::Ref<engine::Object>(cam));
        s = m_ScaleMax;
    } else if (size < m_ScaleMin) {
        if (engine::Camera* cam = Cam())
            engine::Tweens::Sequence()
                .Append(SizeTween(m_ScaleMin - 2, 0.2f).SetEase(engine::Ease::Linear))
                .Append(SizeTween(m_ScaleMin, 0.2f).SetEase(engine::Ease::Linear))
                .SetTarget(engine::Ref<engine::Object>(cam));
        s = m_ScaleMin;
    } else if (engine::Camera* cam = Cam()) {
        cam->orthographicSize = size;
    }
    // Uses the final size at once, even while the bounce is still running.
    UpdateFrame(s);
    if (checkFrame) CheckFrame();
}

void CameraController::UpdateFrame(float s) {
    m_cameraViewHeight = 2 * s;
    // World units per pixel: at size 20 on a screen 1000 pixels high this is 0.04, so a sideways
    // drag of 100 pixels moves the camera 4 units. The zero covers a screen without height.
    m_screenToCameraRate = m_screenHeight > 0 ? 2 * s / m_screenHeight : 0;
    const float viewWidth = 2 * s * m_screenAspect;
    // Half the view's diagonal extent on the ground, seen along the 45-degree look direction.
    const float margin = (2 * s * 1.95f + viewWidth) * 0.5f / kDiagonal;
    // The corners are drawn in by the margin so that the view's edge stays inside them. With size
    // 20 and an aspect of 2 the margin is (78 + 80) * 0.5 / 1.414, about 56 units on each side.
    m_Left = LBCornerPos.x + margin + centerOffset.x;
    m_Back = LBCornerPos.z + margin + centerOffset.z;
    m_Right = RTCornerPos.x - margin + centerOffset.x;
    m_Front = RTCornerPos.z - margin + centerOffset.z;
}

void CameraController::CheckFrame() {
    Vector3 p = transform().Position();
    // Remembers whether x was changed, so that a position inside the limits on both axes returns
    // without being written.
    bool corrected = true;
    if (p.x <= m_Left) p.x = m_Left;
    else if (p.x >= m_Right) p.x = m_Right;
    else corrected = false;
    if (p.z >= m_Front) p.z = m_Front;
    else if (p.z <= m_Back) p.z = m_Back;
    else if (!corrected) return;
    transform().SetPosition(p);
    // Reaching a limit also ends a drag or coast.
    m_bMove = false;
}

void CameraController::Update() {
    // Comes before the tutorial check, so a follow that may be stopped by a tap can be stopped
    // during a tutorial too.
    if (ClickToStopFolow && engine::Input::GetMouseButtonDown(0)) SetFollow({});
    // While a tutorial runs the player can neither drag nor pinch.
    if (Tutorial::TutorialManager::IsTutorial) return;

    const int touches = engine::Input::TouchCount();
    if (touches < 2) {
        // Forgets the last pinch, so the next one starts from its own finger distance and the view
        // does not jump.
        m_vFingerPoint1 = {};
        m_vFingerPoint2 = {};
        if (engine::Input::GetMouseButtonDown(0)) {
            // A press on the interface starts no drag, and m_touchDown stays down for the moves
            // that follow it.
            if (!Brindle::Utils::SceneHelper::GetInstance().IsPointerOnUI()) {
                // A look-at, a return or a follow may have zoomed since the frame was worked
                // out: the drag and its bounds follow the size the view has now.
                UpdateFrame(Size());
                // The drag is measured from this point and this camera position, not from frame to
                // frame, so small errors do not add up.
                m_vTouchPoint = engine::Input::MousePosition();
                m_dragStartPos = transform().Position();
                m_dragTargetPos = m_dragStartPos;
                m_touchDown = true;
                velotity = {};
            }
        }
        if (engine::Input::GetMouseButtonUp(0)) {
            m_touchDown = false;
            speed = velotity.Magnitude();
            // A release at speed 12 slows by 24 per second: it stops after half a second, about 3
            // units further on.
            accel = 2 * speed;  // the coast lasts half a second
            velotity.y = 0;
            m_dragDir = velotity.Normalized();
        }
        if (engine::Input::GetMouseButton(0) && m_touchDown) {
            const Vector3 d = engine::Input::MousePosition() - m_vTouchPoint;
            if (d.SqrMagnitude() > kSlideDistanceSqr) {
                m_bMove = true;
                const float rate = m_screenToCameraRate;
                // The camera moves against the finger, so the ground seems to stick to it.
                // Vertical pixels count 1.95 times as much because the tilted view shortens the
                // ground in that direction.
                Vector3 target = m_dragStartPos + m_dragRightDir * (-d.x * rate) +
                                 m_dragForwardDir * (-rate * m_lookDownAspect * d.y);
                target.y = m_dragStartPos.y;
                // When the view is wider than the area the margins cross and left exceeds right.
                // The min and max keep the bounds of clamp in order, which it requires.
                target.x = std::clamp(target.x, std::min(m_Left, m_Right), std::max(m_Left, m_Right));
                target.z = std::clamp(target.z, std::min(m_Back, m_Front), std::max(m_Back, m_Front));
                m_dragTargetPos = target;
            }
        }
    } else if (touches == 2) {
        const engine::Touch t1 = engine::Input::GetTouch(0);
        const engine::Touch t2 = engine::Input::GetTouch(1);
        if (t1.phase != engine::TouchPhase::Moved && t2.phase != engine::TouchPhase::Moved) return;
        m_bMove = false;
        const Vector3 p1{t1.position.x, t1.position.y, 0};
        const Vector3 p2{t2.position.x, t2.position.y, 0};
        // Two zero points mean that no pinch is under way: the first frame only records the
        // fingers, as there is no distance to compare with yet.
        if (m_vFingerPoint1 == Vector3{} && m_vFingerPoint2 == Vector3{}) {
            m_vFingerPoint1 = p1;
            m_vFingerPoint2 = p2;
            return;
        }
        const float before = (m_vFingerPoint1 - m_vFingerPoint2).SqrMagnitude();
        const float now = (p1 - p2).SqrMagnitude();
        m_vFingerPoint1 = p1;
        m_vFingerPoint2 = p2;
        // Works on squared distances: fingers going from 300 to 310 pixels apart give -6100, times
        // 0.001 and a frame time of 0.02 about -0.12. Spreading the fingers thus shrinks the size
        // and zooms in.
        float size = Size() + (before - now) * 0.1f * 0.01f * engine::Time::DeltaTime();
        size = std::clamp(size, m_ScaleMin, m_ScaleMax);
        UpdateCameraSize(size, true);
    }
}

// Runs after the Update calls, so the follow and the drag use this frame's positions and input.
void CameraController::LateUpdate() { UpdateCamera(); }

void CameraController::UpdateCamera() {
    // A scripted move owns the position; smoothing or dragging now would work against its tween.
    if (m_movingToTarget) return;
    const float dt = engine::Time::DeltaTime();
    // A destroyed target fails this test, and the camera falls back to drag and coast.
    if (m_cameraMoving && m_cameraTarget) {
        transform().SetPosition(
            SmoothDamp(transform().Position(), m_cameraTarget->transform().Position() + centerOffset, velotity,
                       kFollowSmoothTime, dt));
    } else {
        if (!m_bMove) return;
        if (m_touchDown) {
            // Kept up to date during the drag because Update takes the coast's speed and direction
            // from it at the release.
            velotity = (m_dragTargetPos - transform().Position()) * velocityPower;
            // Each frame's step replaces the last one, which would otherwise pull the other way.
            dragTween_.Kill();
            dragTween_ = engine::Tweens::Move(transform(), m_dragTargetPos, moveDuration).SetEase(EaseType);
        } else {
            // The coast after a release: the speed falls evenly, and at zero the movement ends.
            speed -= dt * accel;
            if (speed <= 0) {
                m_bMove = false;
            } else {
                transform().SetPosition(transform().Position() + m_dragDir * speed * dt);
                CheckFrame();
            }
        }
    }
    UpdateAudioListener();
}

// Every half second puts the listener on the ground point at the centre of the screen, so that
// sounds are heard from where the player looks and not from the camera's height. The ray passes
// through the two air wall layers.
void CameraController::UpdateAudioListener() {
    m_updateAudioListenerTime += engine::Time::DeltaTime();
    if (m_updateAudioListenerTime < kAudioListenerPeriod) return;
    m_updateAudioListenerTime = 0;
    engine::Camera* main = engine::Camera::Main();
    engine::Transform* listener = transform().Find("audioListener");
    if (!main || !listener) return;
    const engine::Ray ray =
        main->ScreenPointToRay(engine::Vector2{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f});
    const int mask = ~engine::Layers::GetMask("AirWall", "AirWallInorgeRole");
    if (auto hit = engine::Physics::Raycast(ray, 1000, mask)) listener->SetPosition(hit->point);
}

void CameraController::BeginScriptedMove() {
    // Position tweens are stopped first, as two at once would pull the camera both ways. The
    // follow and a held drag end as well, so neither resumes when the scripted move is over.
    engine::Tweens::Kill(transform());
    m_cameraMoving = false;
    m_touchDown = false;
    m_movingToTarget = true;
}

void CameraController::LookRegion(const std::string& regionName, bool showUI, std::function<void()> callback,
                                  Vector3 off, float size) {
    BeginScriptedMove();
    ModelManager* builder = ModelManager::Instance.Get();
    float a = m_cameraViewHeight;
    if (builder)
        if (engine::SceneObject* outline = builder->GetRegionColliderByName(regionName))
            if (auto* box = outline->GetComponent<engine::BoxCollider>()) {
                // View height needed for the box's longer side seen diagonally, plus 18 as a
                // border. A box of 30 by 20 at an aspect of 2 gives 42.42 / 1.95 / 2 + 18, about
                // 28.9, and so a size of about 14.4 in place of the one passed in.
                a = std::max(box->size.x, box->size.z) * kDiagonal / m_lookDownAspect / m_screenAspect + 18;
                size = a * 0.5f;
            }
    Vector3 centre = builder ? builder->GetRegionCentreByName(regionName) : Vector3{};
    // A zero centre counts as an unknown region: the camera is released where it stands and the
    // callback is not run.
    if (centre == Vector3{}) {
        m_movingToTarget = false;
        return;
    }
    centre = centre + off;
    Vector3 target = centre + centerOffset;
    // Moves the view by 0.35 of its height along negative x and z, so the region sits off centre
    // when the interface is shown.
    if (showUI) {
        target.x += a * 0.25f * -1.4f;
        target.z += a * 0.25f * -1.4f;
    }
    // Only the first look saves the size. Going from region to region before a ResetPos would
    // otherwise overwrite the player's own zoom with that of a region.
    if (!isOpen) {
        isOpen = true;
        m_cameraOriginSize = Size();
    }
    // Unscaled, because the tutorial calls this with the game clock stopped.
    engine::Tweens::Move(transform(), target, 1).SetEase(engine::Ease::InOutSine).SetUnscaledTime();
    engine::Ref<CameraController> self(this);
    // Movement and zoom both take one second, so the end of the zoom also marks the arrival. The
    // flag is cleared before the callback, which may start the next scripted move.
    SizeTween(size, 1).SetEase(engine::Ease::InOutSine).SetUnscaledTime().OnComplete([self, callback] {
        if (CameraController* c = self.Get()) c->m_movingToTarget = false;
        if (callback) callback();
    });
}

void CameraController::LookModel(int facilityId, bool enter, std::function<void()> callback) {
    BeginScriptedMove();
    StartRoutine(FrameModel(engine::Ref<CameraController>(this), facilityId, enter, std::move(callback)));
}

namespace {

engine::Routine FrameModel(engine::Ref<CameraController> self, int facilityId, bool enter,
                           std::function<void()> callback) {
    // The camera may be destroyed during this frame, so the reference is checked again before use.
    co_yield engine::NextFrame{};
    CameraController* c = self.Get();
    if (!c) co_return;
    ModelManager* builder = ModelManager::Instance.Get();
    engine::SceneObject* model = builder ? builder->GetModelBySceneAreaFacilityID(facilityId) : nullptr;
    if (!model) {
        c->m_movingToTarget = false;
        co_return;
    }
    const engine::Bounds b = ModelBounds(*model);
    // The same framing as in LookRegion with a border of 20. A model 10 units wide at an aspect of
    // 2 gives about 23.6, so a size of 11.8 and a shift of about -5.9 on x and z.
    const float s = std::max(b.size.x, b.size.z) * kDiagonal / c->m_lookDownAspect / c->m_screenAspect + 20;
    const Vector3 target = b.center + c->centerOffset + Vector3{-0.25f * s, 0, -0.25f * s};
    engine::Camera* cam = c->GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main();
    // Only entering saves the size, so looking at another model without it keeps the zoom that
    // ResetPos goes back to.
    if (enter && cam) c->m_cameraOriginSize = cam->orthographicSize;
    engine::Tweens::Move(c->transform(), target, 0.5f).SetUnscaledTime();
    if (cam) {
        engine::Ref<engine::Camera> ref(cam);
        engine::Tweens::To([ref] { return ref ? ref->orthographicSize : 0.0f; },
                           [ref](float v) {
                               if (ref) ref->orthographicSize = v;
                           },
                           s * 0.5f, 0.5f)
            .SetTarget(engine::Ref<engine::Object>(cam))
            .SetUnscaledTime()
            .OnComplete([callback] {
                if (callback) callback();
            });
    }
    // Input may move the camera again while the tweens run.
    c->m_movingToTarget = false;
}

}  // namespace

// Moves to a point and a size within one second of unscaled time, then releases the camera and
// runs the callback. It adds offset, not the centerOffset that the region and model looks use.
void CameraController::SetTargetPos(Vector3 targetPoint, float cameraSize, std::function<void()> callback,
                                    bool resetSize) {
    BeginScriptedMove();
    if (resetSize) m_cameraOriginSize = Size();
    engine::Tweens::Move(transform(), targetPoint + offset, 1).SetEase(engine::Ease::InOutSine).SetUnscaledTime();
    engine::Ref<CameraController> self(this);
    SizeTween(cameraSize, 1).SetEase(engine::Ease::InOutSine).SetUnscaledTime().OnComplete([self, callback] {
        if (CameraController* c = self.Get()) c->m_movingToTarget = false;
        if (callback) callback();
    });
}

// Restores the zoom only and leaves the position. Clearing isOpen lets the next LookRegion save
// the size anew.
void CameraController::ResetPos() {
    SizeTween(m_cameraOriginSize, 0.5f).SetUnscaledTime();
    isOpen = false;
}

void CameraController::SetFollow(engine::Ref<engine::SceneObject> targetTf, bool clickStop) {
    engine::SceneObject* target = targetTf.Get();
    // An empty target is the way to end a follow.
    if (!target) {
        ClickToStopFolow = false;
        m_cameraMoving = false;
        return;
    }
    m_cameraTarget = targetTf;
    ClickToStopFolow = clickStop;
    velotity = {};
    m_cameraMoving = true;
    // One second of approach at size 15; after that UpdateCamera follows with smoothing. The flag
    // keeps the two apart until EndScriptedMoveAfter clears it.
    SizeTween(15, 1);
    engine::Tweens::Move(transform(), target->transform().Position() + centerOffset, 1);
    m_movingToTarget = true;
    TaskletManager::Instance().StartRoutine(EndScriptedMoveAfter(engine::Ref<CameraController>(this), 1));
}

bool CameraController::IsFollowing() const { return m_cameraMoving && m_cameraTarget; }

void CameraController::LookEmployer(Vector3 pos, float cameraSize) {
    // During a tutorial this works only up to index 8. The false keeps the size saved for
    // ResetPos.
    if (!Tutorial::TutorialManager::IsTutorial || GlobalDataManater::Instance().TutorialIndex <= 8)
        SetTargetPos(pos, cameraSize, {}, false);
}
