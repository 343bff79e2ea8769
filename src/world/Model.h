#pragma once
// The component on every model the scene builder places: what the layout said about it. It
// moves the model from layout coordinates into the map on its first active frame, plays the
// level-up bounce and, on the ski resort's cable cars, runs the car's cycle.
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "world/CableCarType.h"
#include "world/ModelStateType.h"

class Model : public engine::Component, public IMsgReceiver {
public:
    // The stem of a cable car's name and the state its moving part plays over the course.
    static constexpr char CableCarStem[] = "QW1_HX_lanche";
    static constexpr char CableCarState[] = "QW1_lanche";

    int ModelType = 0;
    int ModelKeyID = 0;
    int ModelLevel = 0;
    ::ModelStateType ModelStateType = ::ModelStateType::Null;
    engine::Vector3 StartPosition;
    engine::Quaternion StartRotation;
    engine::Vector3 StartScale{1, 1, 1};
    std::string RegionName;
    std::string RelationID;
    int ItemID = 0;
    // The parts a running level-up bounce has hung on their own bounce objects.
    std::vector<engine::Ref<engine::SceneObject>> grandFa;
    bool YanwuEff = true;
    bool isShift = false;
    engine::Ref<engine::SceneObject> yanwu;
    int getOffSwitch = 0;
    CableCarType cableCarType = CableCarType::Null;
    std::string LancheUserName;

    // True when the name, cut at its first '0', is the cable car's stem.
    static bool IsCableCar(const std::string& name);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // The level-up effect, when the model is active in the scene.
    void UpgradeItemEff(bool childAnim);
    engine::Routine CreatUpgradeItemEff(bool childAnim);
    engine::Routine Recycle(engine::Ref<engine::SceneObject> go, float time);
    // A looping display of the model's "idle" and "roar" clips; nothing starts it.
    engine::Routine LongAnim();

    // The cable car's moving part plays its course from the time, running or stopped.
    void PlayCourse(float normalizedTime, bool running);

private:
    void SwitchColliders(bool on);
    bool AnyCar(std::initializer_list<CableCarType> states) const;
};
