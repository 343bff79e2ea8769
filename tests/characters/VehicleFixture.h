/*
 * Lets a vehicle test write its own table rows and way points and then drive a car over them frame
 * by frame. Rows, conditions and points come first; Start then installs the tables, registers the
 * points and creates the spawner, and Vehicle asks that spawner for a car, so it must not be
 * called before Start or Factory. The tutorial flag and the queue dictionary are static and
 * outlive a test, which is why both the constructor and the destructor reset them.
 */
#pragma once
// Vehicle tests: a 20 x 20 floor, way points made from layout records, pooled vehicle models,
// vehicle rows of the action table written as the test needs them, and a spawner on the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "characters/AIAction.h"
#include "characters/AIFactory.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/ExcelDataHelper.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/BusRecorder.h"
#include "tests/characters/CharactersFixture.h"
#include "tests/engine/nav/NavFixture.h"
#include "tasks/tutorial/TutorialManager.h"

namespace vehicletest {

struct VehicleRow {
    std::string id;
    std::string actionType;
    std::string area;
    std::string pointType;
    std::string endType;
    std::string stay = "";
    std::vector<std::string> next = {};
    std::string endDelay = "";
    std::string items = "";
    std::string circleType = "";
    std::string circleTime = "";
    std::string bubble = "";
    std::string bubbleTime = "";
    std::string effect = "";
    std::string animate = "";
};

class VehicleTest : public charactertest::CharactersTest {
protected:
    VehicleTest() {
        Tutorial::TutorialManager::IsTutorial = false;
        AIFactory::QueueDic.clear();
        navtest::Floor();
        auto& model = engine::SceneObject::Create("DC1_G_jiaoche");
        model.SetActive(false);
        model.AddComponent<engine::Animator>();
        ObjectPoolManager::Instance().Init(&model, 4, "");
        // Vehicle asks for role 301, which this row ties to the model pooled above.
        tables.Row("HotelAIVehicle", "1", {{"role_type", "301"}, {"model_name", "DC1_G_jiaoche"}});
    }
    ~VehicleTest() override {
        Tutorial::TutorialManager::IsTutorial = false;
        AIFactory::QueueDic.clear();
    }

    void Row(const VehicleRow& r) {
        std::vector<std::string> next = r.next;
        // Fewer than eight next steps are padded with empty cells: a single 0_2 lands in
        // nextAction1 and leaves nextAction2 to nextAction8 empty. A ninth would be cut off.
        next.resize(8);
        worldtest::Cells cells = {{"action_id", r.id},          {"action_type", r.actionType},
                                  {"area_id", r.area},          {"targetPoint_type", r.pointType},
                                  {"stay_time", r.stay},        {"end_type", r.endType},
                                  {"endDelay_time", r.endDelay}, {"item_animate", r.items},
                                  {"circle_type", r.circleType}, {"circle_time", r.circleTime},
                                  {"bubble_name", r.bubble},    {"bubble_time", r.bubbleTime},
                                  {"effect_name", r.effect},    {"animate_name", r.animate}};
        for (int k = 0; k < 8; ++k) cells.push_back({"nextAction" + std::to_string(k + 1), next[k]});
        tables.Row("HotelAIAction", r.id, cells);
    }
    void Cond(const std::string& id, const std::string& type, const std::string& v1 = "", const std::string& v2 = "") {
        tables.Row("HotelAICondition", id, {{"id", id}, {"condition_type", type}, {"value1", v1}, {"value2", v2}});
    }
    // A way point facing along yawDegrees (0: +z, 90: +x).
    void Point(const std::string& region, int type, engine::Vector3 at, float yawDegrees = 0) {
        if (std::find(opened.begin(), opened.end(), region) == opened.end()) {
            Open(region);
            opened.push_back(region);
        }
        Points(region, type, {at})->StartRotation = engine::Quaternion::Euler(0, yawDegrees, 0);
    }
    // Installs the tables, makes the points and puts a spawner on the scene.
    AIFactory& Start() {
        // The tables and points must be there before the spawner, because Factory runs its first
        // frame at once.
        tables.Install();
        PointManager::AddMovePathPoints();
        return Factory<AIFactory>();
    }
    template <class F>
    F& Factory() {
        // The first call decides the type of the spawner; the cast below is unchecked, so later
        // calls must name the same type or a base of it. A later call makes no second spawner but
        // still runs one more frame.
        if (!factory) factory = &engine::SceneObject::Create("AIFactory").AddComponent<F>();
        world.Step();  // its first frame
        return *static_cast<F*>(factory);
    }
    AIAction& Vehicle(const std::string& startRow, int index = 0) {
        engine::Transform* car = factory->CreateNPC("301", startRow, 0, index);
        EXPECT_NE(car, nullptr);
        return *car->gameObject().GetComponent<AIAction>();
    }
    static engine::SceneObject* PointAt(const std::string& region, int type, size_t i = 0) {
        // Null when the region has no such points or i is past the end: with one point, i = 0
        // finds it and i = 1 gives null.
        auto all = PointManager::GetAllMovePointTran(region, type);
        return all && all->size() > i ? (*all)[i] : nullptr;
    }
    // Steps until the condition holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 4000) {
        // The condition is read before each step and once after the last, so one that already
        // holds costs no frame, and maxFrames = 2 gives three looks and two steps.
        for (int f = 0; f < maxFrames; ++f) {
            if (condition()) return true;
            world.Step();
        }
        return condition();
    }
    static size_t Cars() {
        size_t n = 0;
        // Objects being destroyed can still be among the roots and are left out of the count.
        if (auto* engine = engine::Engine::Current())
            for (engine::SceneObject* o : engine->Scenes().SceneForNewObjects().RootObjects())
                n += o->Name() == "Car" && !o->IsDestroying();
        return n;
    }

    AIFactory* factory = nullptr;
    std::vector<std::string> opened;
};

}  // namespace vehicletest
