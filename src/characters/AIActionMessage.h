#pragma once
// The argument lists of the two messages that carry behaviour events across subsystems:
// "Msg_AIActionEvent" (kind first) and "CreateEventProgressBar". Senders build them here so
// every receiver reads one layout.
#include <any>
#include <string>
#include <vector>

#include "characters/AIActionEventType.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/RegionEarnType.h"

class PointRecord;

class AIActionMessage {
public:
    // [kind]: SponsorLeave, CallVIP, VIPCarLeave.
    static std::vector<std::any> Event(AIActionEventType kind);
    // [kind, sender's transform]: the arrival prompts, NextTutorial and every kind a step
    // raises that has no layout of its own.
    static std::vector<std::any> Event(AIActionEventType kind, engine::Ref<engine::SceneObject> sender);
    // [GetOffCar, the vehicle's way point, passenger code, start action id].
    static std::vector<std::any> GetOffCar(engine::Ref<PointRecord> point, const std::string& passengerCode,
                                           const std::string& actionId);
    // [GetOffNormalCar or GetOffBus, the vehicle's way point, start action id].
    static std::vector<std::any> GetOff(AIActionEventType kind, engine::Ref<PointRecord> point,
                                        const std::string& actionId);
    // [CustomReturnCar, the person's transform, its remembered point].
    static std::vector<std::any> CustomReturnCar(engine::Ref<engine::SceneObject> person,
                                                 engine::Ref<engine::SceneObject> recodePoint);
    // [SendTruck, truck index], [CallTruckBack, truck number (1-based)], [CallBus, passengers].
    static std::vector<std::any> WithNumber(AIActionEventType kind, int number);

    // The kind of a "Msg_AIActionEvent" argument list; -1 when there is none.
    static int Kind(const std::vector<std::any>& args);

    // [transform, bar seconds, earn type, "SceneArea" id, -1].
    static std::vector<std::any> ProgressBar(engine::Ref<engine::SceneObject> owner, float seconds,
                                             RegionEarnType earnType, const std::string& sceneAreaId);
};
