/*
 * Packs behaviour events into std::any lists that start with the event kind as an int, and reads
 * that kind back. The enum is cast to int on the way in because any_cast matches only the exact
 * stored type, so a list holding the enum itself would read back as having no kind. The progress
 * bar list is the exception: it starts with the owner and carries no kind.
 */
#include "characters/AIActionMessage.h"

#include "characters/PointRecord.h"

std::vector<std::any> AIActionMessage::Event(AIActionEventType kind) { return {std::any(static_cast<int>(kind))}; }

std::vector<std::any> AIActionMessage::Event(AIActionEventType kind, engine::Ref<engine::SceneObject> sender) {
    return {std::any(static_cast<int>(kind)), std::any(sender)};
}

std::vector<std::any> AIActionMessage::GetOffCar(engine::Ref<PointRecord> point, const std::string& passengerCode,
                                                 const std::string& actionId) {
    return {std::any(static_cast<int>(AIActionEventType::GetOffCar)), std::any(point), std::any(passengerCode),
            std::any(actionId)};
}

std::vector<std::any> AIActionMessage::GetOff(AIActionEventType kind, engine::Ref<PointRecord> point,
                                              const std::string& actionId) {
    return {std::any(static_cast<int>(kind)), std::any(point), std::any(actionId)};
}

std::vector<std::any> AIActionMessage::CustomReturnCar(engine::Ref<engine::SceneObject> person,
                                                       engine::Ref<engine::SceneObject> recodePoint) {
    return {std::any(static_cast<int>(AIActionEventType::CustomReturnCar)), std::any(person), std::any(recodePoint)};
}

std::vector<std::any> AIActionMessage::WithNumber(AIActionEventType kind, int number) {
    return {std::any(static_cast<int>(kind)), std::any(number)};
}

int AIActionMessage::Kind(const std::vector<std::any>& args) {
    if (args.empty()) return -1;
    // The pointer form of any_cast gives null for another stored type instead of throwing, so a
    // list that starts with a transform yields -1.
    const int* kind = std::any_cast<int>(&args.front());
    return kind ? *kind : -1;
}

std::vector<std::any> AIActionMessage::ProgressBar(engine::Ref<engine::SceneObject> owner, float seconds,
                                                   RegionEarnType earnType, const std::string& sceneAreaId) {
    // The seconds are stored as double, so a reader must cast this element to double; a cast to
    // float would fail.
    return {std::any(owner), std::any(static_cast<double>(seconds)), std::any(static_cast<int>(earnType)),
            std::any(sceneAreaId), std::any(-1)};
}
