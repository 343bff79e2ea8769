#include "staff/EmployeePageManagement.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "staff/EmployeePage.h"

ENGINE_COMPONENT(EmployeePageManagement, FIELD(employeePage), FIELD(employeeName), FIELD(employPriceText),
                 FIELD(dayPriceText));

void EmployeePageManagement::SetEmployeeInformation(const std::string& staffName, int employPrice, int dayWage) {
    dayWage_ = dayWage;
    if (engine::Text* t = employeeName.Get()) t->text = staffName;
    if (engine::Text* t = employPriceText.Get()) t->text = std::to_string(employPrice);
}

void EmployeePageManagement::ItemAppear() {
    gameObject().SetActive(true);
    engine::Tweens::Scale(transform(), 1.0f, 0.1f);
}

void EmployeePageManagement::ZeroInit() {
    engine::Tweens::Kill(transform());
    transform().SetLocalScale({0, 0, 0});
}

void EmployeePageManagement::RetractY() {
    engine::Tweens::Kill(transform());
    engine::Vector3 s = transform().LocalScale();
    transform().SetLocalScale({s.x, 0, s.z});
}

void EmployeePageManagement::RecoverY(std::function<void()> callback) {
    engine::Vector3 s = transform().LocalScale();
    engine::Tweens::Scale(transform(), engine::Vector3{s.x, 1, s.z}, 0.3f).OnComplete(std::move(callback));
}

void EmployeePageManagement::AllEmployeeDayPrice() {
    if (engine::Text* t = dayPriceText.Get()) t->text = std::to_string(dayWage_);
}

void EmployeePageManagement::AddOrRelieveEmployee() { RetrieveMatching(); }

void EmployeePageManagement::RetrieveMatching() {
    for (const auto& page : employeePage)
        if (EmployeePage* p = page.Get()) p->RetrieveMatching();
}
