/*
 * Runs two separate behaviours of a placed model. Cable cars enter the builder's shared
 * CableCarList in Awake, and their place there sets their first state; from then on Update
 * advances the state by animation time and OnMsgHandler by message, both looking at or moving the
 * queue of cars. The level-up bounce is a routine that hangs the model, and if asked its parts, on
 * short-lived animated objects and must take them back before those are destroyed.
 */
#include "world/Model.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "world/ModelManager.h"

ENGINE_COMPONENT(Model, FIELD(ModelType), FIELD(ModelKeyID), FIELD(ModelLevel), FIELD(StartPosition),
                 FIELD(StartRotation), FIELD(StartScale), FIELD(RegionName), FIELD(RelationID), FIELD(ItemID),
                 FIELD(YanwuEff), FIELD(LancheUserName));

namespace {

// The bounce objects live 2 s; a part still hung on one then would go with it.
constexpr double kBounceLife = 2.0;
// Change this only together with kBounceLife: the 0.1 s between them is the time left to notice
// the deadline and move the parts off the bounce objects.
constexpr double kLongestBounceWait = 1.9;

// The animator sits on the car's first child, not on the car itself; a car without children yields
// null, which the callers check.
engine::Animator* CourseAnimator(const engine::SceneObject& car) {
    engine::Transform* part = car.transform().ChildCount() > 0 ? car.transform().GetChild(0) : nullptr;
    return part ? part->gameObject().GetComponent<engine::Animator>() : nullptr;
}

engine::Transform* EquipParent() {
    ModelManager* builder = ModelManager::Instance.Get();
    return builder ? builder->EquipParent() : nullptr;
}

}  // namespace

// "QW1_HX_lanche01" is cut to the stem and matches. A name without any '0' is compared whole, so
// the bare stem matches but "QW1_HX_lanche1" does not.
bool Model::IsCableCar(const std::string& name) { return name.substr(0, name.find('0')) == CableCarStem; }

void Model::Awake() {
    ModelManager* builder = ModelManager::Instance.Get();
    if (!builder || !IsCableCar(gameObject().Name())) return;
    builder->CableCarList.emplace_back(&gameObject());
    // The car is already in the list, so the size is its place counted from 1. The first stands at
    // the start of the course, the second rolls in from 0.99 to queue behind it, and later ones
    // start at 0.94 and halt just after 0.95.
    switch (builder->CableCarList.size()) {
        case 1:
            PlayCourse(0, false);
            cableCarType = CableCarType::Ready;
            break;
        case 2:
            PlayCourse(0.99f, true);
            cableCarType = CableCarType::Wait;
            break;
        default:
            PlayCourse(0.94f, true);
            cableCarType = CableCarType::Finish;
            break;
    }
}

// The time is a fraction of the course, 0 at its start and 1 at its end. Without an animator
// nothing happens here, though callers still change cableCarType.
void Model::PlayCourse(float normalizedTime, bool running) {
    engine::Animator* animator = CourseAnimator(gameObject());
    if (!animator) return;
    animator->Play(CableCarState, 0, normalizedTime);
    animator->SetEnabled(running);
}

void Model::Start() {
    engine::Transform& t = transform();
    // The shift is taken off the current position, so it must be applied exactly once; a second
    // run would move the model twice.
    t.SetLocalPosition(t.LocalPosition() - ModelManager::GetMapShiftPos());
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_MakeVehicleWorking, this);
}

// The list includes the asking car, so callers ask for states they are not in themselves. Without
// a builder the answer is false, which lets the asking car move on.
bool Model::AnyCar(std::initializer_list<CableCarType> states) const {
    ModelManager* builder = ModelManager::Instance.Get();
    if (!builder) return false;
    for (const auto& car : builder->CableCarList) {
        const Model* m = car ? car->GetComponent<Model>() : nullptr;
        if (!m) continue;
        for (CableCarType s : states)
            if (m->cableCarType == s) return true;
    }
    return false;
}

bool Model::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName != GameEvents::Msg_MakeVehicleWorking || !IsCableCar(gameObject().Name())) return false;
    // One message moves the whole queue a step: the boarded car departs, a waiting car goes on to
    // the start and a finished car closes up to wait. Each car switches on its state once, so none
    // advances two steps. The result is false whether or not the message was used.
    switch (cableCarType) {
        case CableCarType::WaitGetIn:
            PlayCourse(0.015f, true);
            getOffSwitch = 1;
            cableCarType = CableCarType::Moving;
            break;
        case CableCarType::Finish:
            PlayCourse(0.94f, true);
            cableCarType = CableCarType::Wait;
            break;
        case CableCarType::Wait:
            PlayCourse(0.99f, true);
            cableCarType = CableCarType::Ready;
            break;
        default: break;
    }
    return false;
}

void Model::Update() {
    if (cableCarType == CableCarType::Null) return;
    engine::Animator* animator = CourseAnimator(gameObject());
    if (!animator) return;
    const float T = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The time keeps counting past the end of the course, so 1.2 becomes 0.2, a fifth into the
    // next pass.
    const float t = T > 1 ? T - 1 : T;
    switch (cableCarType) {
        case CableCarType::Ready:
        case CableCarType::WaitGetIn:
            // A car that became Ready near 0.99 rolls on and halts just past the end, which is the
            // start of the next pass. The first car, stopped at 0 in Awake, never gets here before
            // it has moved.
            if (T > 1) animator->SetEnabled(false);
            break;
        case CableCarType::Wait:
            if (t > 0.99f) {
                // Only one car may hold the start. While another is Ready or WaitGetIn this one
                // halts near 0.99; otherwise it takes the place and keeps rolling.
                if (AnyCar({CableCarType::Ready, CableCarType::WaitGetIn})) animator->SetEnabled(false);
                else cableCarType = CableCarType::Ready;
            }
            break;
        case CableCarType::Finish:
            if (t > 0.95f) animator->SetEnabled(false);
            break;
        case CableCarType::Moving:
            // The switch is set to 1 on departure and cleared here, so passing the halfway point
            // is announced once per trip and not on each later frame.
            if (t > 0.5f && getOffSwitch == 1) {
                int facility = 0;
                if (ModelManager* builder = ModelManager::Instance.Get())
                    facility = builder->GetSceneAreaFacilityID(transform(), RegionName);
                // Rider and switch are reset before the event is fired, so a receiver that gives
                // this car a new rider does not have it wiped afterwards.
                std::string rider = LancheUserName;
                LancheUserName.clear();
                getOffSwitch = 0;
                MsgDispatcher::GetInstance().Fire(GameEvents::Msg_CanEnterOrLeaveVehicle, {1, facility, rider});
                engine::Log::Info("GameEvents.Msg_CanEnterOrLeaveVehicle >>>>>>> 1");
            }
            if (t > 0.93f) {
                // This car is still Moving and does not count itself. If another car waits ahead,
                // it stops as Finish near 0.93; if not, it becomes Wait and runs on towards 0.99.
                if (AnyCar({CableCarType::Wait})) {
                    animator->SetEnabled(false);
                    cableCarType = CableCarType::Finish;
                } else {
                    cableCarType = CableCarType::Wait;
                }
            }
            break;
        default: break;
    }
}

void Model::OnDestroy() {
    // The smoke hangs under the equip parent, not under this model, so it would stay behind if it
    // were not handed back to the pool here.
    if (engine::SceneObject* smoke = yanwu.Get(); smoke && !smoke->IsDestroying())
        ObjectPoolManager::Instance().Recycle(smoke);
    yanwu = {};
    MsgDispatcher::GetInstance().UnSubscribe(this);
}

void Model::UpgradeItemEff(bool childAnim) {
    if (gameObject().ActiveInHierarchy()) StartRoutine(CreatUpgradeItemEff(childAnim));
}

void Model::SwitchColliders(bool on) {
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
    if (auto* mesh = gameObject().GetComponent<engine::MeshCollider>()) mesh->SetEnabled(on);
}

engine::Routine Model::CreatUpgradeItemEff(bool childAnim) {
    co_yield engine::WaitSeconds{0.1};
    ModelManager* builder = ModelManager::Instance.Get();
    engine::Transform* parent = EquipParent();
    if (!builder || !parent) co_return;
    // The colliders stay off for the whole bounce, so every exit below this point has to switch
    // them on again.
    SwitchColliders(false);

    if (YanwuEff) {
        if (engine::SceneObject* smokeTemplate = builder->Blueprint("yanwu")) {
            if (engine::SceneObject* smoke = ObjectPoolManager::Instance().GetObject(smokeTemplate->Name())) {
                yanwu = engine::Ref<engine::SceneObject>(smoke);
                // The smoke has its own 2 s timer, so it returns to the pool even when the bounce
                // ends early or has no template.
                StartRoutine(Recycle(yanwu, 2));
                // Hanging the smoke on the model first puts it at the model's origin; moving it to
                // the equip parent with its world pose kept stops it from bouncing along.
                smoke->transform().SetParent(&transform(), false);
                smoke->transform().SetLocalPosition({});
                smoke->transform().SetParent(parent, true);
            }
        }
    }
    engine::SceneObject* bounceTemplate = builder->Blueprint("tandong");
    if (!bounceTemplate) {
        SwitchColliders(true);
        co_return;
    }
    auto makeBounce = [&](const engine::Transform& at) {
        engine::SceneObject& bounce = engine::SceneObject::Instantiate(*bounceTemplate, parent);
        bounce.SetName("Tandong");
        bounce.SetActive(true);
        bounce.transform().SetPosition(at.Position());
        bounce.transform().SetRotation(at.Rotation());
        engine::SceneObject::Destroy(&bounce, kBounceLife);
        return engine::Ref<engine::SceneObject>(&bounce);
    };
    // The first child of a bounce object carries the animator, so whatever hangs on it follows the
    // animation.
    auto firstChild = [](engine::SceneObject* o) {
        return o && o->transform().ChildCount() > 0 ? o->transform().GetChild(0) : nullptr;
    };

    engine::Ref<engine::SceneObject> main = makeBounce(transform());
    if (childAnim) {
        grandFa.clear();
        // The parts are listed before any is moved, since reparenting during the visit would
        // change the tree being walked. The list also holds the model itself, which the loops skip
        // because it gets the main bounce.
        gameObject().VisitTree(false, [&](const engine::SceneObject& o) {
            grandFa.emplace_back(const_cast<engine::SceneObject*>(&o));
            return true;
        });
        for (const auto& part : std::vector(grandFa)) {
            engine::SceneObject* p = part.Get();
            if (!p || p == &gameObject()) continue;
            engine::Ref<engine::SceneObject> own = makeBounce(p->transform());
            if (engine::Transform* hook = firstChild(own.Get())) p->transform().SetParent(hook, true);
        }
    }
    if (engine::Transform* hook = firstChild(main.Get())) transform().SetParent(hook, true);

    // The bounce is over when its animation reaches its end; never wait past the bounce
    // objects' own life, which would take the model with them.
    engine::Ref<engine::Animator> bounceAnim;
    if (engine::Transform* hook = firstChild(main.Get())) bounceAnim = engine::Ref<engine::Animator>(hook->gameObject().GetComponent<engine::Animator>());
    const double deadline = engine::Time::TimeSinceStart() + kLongestBounceWait;
    // A missing hook or animator ends the wait at once, as does a bounce object destroyed early.
    engine::WaitUntil over{[bounceAnim, deadline] {
        engine::Animator* a = bounceAnim.Get();
        return !a || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1 || engine::Time::TimeSinceStart() >= deadline;
    }};
    co_yield std::move(over);

    transform().SetParent(parent, true);
    if (childAnim)
        for (const auto& part : grandFa)
            if (engine::SceneObject* p = part.Get(); p && p != &gameObject()) p->transform().SetParent(&transform(), true);
    SwitchColliders(true);
}

engine::Routine Model::Recycle(engine::Ref<engine::SceneObject> go, float time) {
    co_yield engine::WaitSeconds{time};
    if (engine::SceneObject* o = go.Get()) ObjectPoolManager::Instance().Recycle(o);
    // A second upgrade within the 2 s may have put newer smoke in yanwu; comparing first keeps
    // this older timer from dropping that reference.
    if (yanwu.Get() == go.Get()) yanwu = {};
}

engine::Routine Model::LongAnim() {
    // The name is cut at its first '_', so "BXWP_1" counts as an effect. One pass takes 8 + 1 +
    // 3.3 = 12.3 s, hides the effects during the first 9 and then starts the next pass as a new
    // routine.
    auto isEffect = [](const engine::SceneObject* o) { return o && o->Name().substr(0, o->Name().find('_')) == "BXWP"; };
    auto play = [this](const char* clip) {
        if (auto* clips = gameObject().GetComponent<engine::ClipPlayer>()) clips->Play(clip);
    };
    for (const auto& part : grandFa)
        if (isEffect(part.Get())) part->SetActive(false);
    play("idle");
    co_yield engine::WaitSeconds{8};
    play("roar");
    co_yield engine::WaitSeconds{1};
    // The bounce with childAnim uses the same list to bring its parts back, so the two routines
    // must not overlap on one model.
    grandFa.clear();
    gameObject().VisitTree(true, [&](const engine::SceneObject& o) {
        grandFa.emplace_back(const_cast<engine::SceneObject*>(&o));
        return true;
    });
    for (const auto& part : grandFa)
        if (isEffect(part.Get())) part->SetActive(true);
    play("roar");
    co_yield engine::WaitSeconds{3.3};
    StartRoutine(LongAnim());
}
