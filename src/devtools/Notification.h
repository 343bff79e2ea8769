#pragma once
// Printers of main-task events, one log line each. Nothing binds them: a developer hooks them
// to an event source while following the tasks.
#include <any>

#include "core/ComponentSingleton.h"
#include "tasks/TaskEventArgs.h"

class Notification : public Brindle::ComponentSingleton<Notification> {
public:
    void GetPrintInfoGetEvent(const std::any& sender, const TaskEventArgs& e);
    void GetPrintInfoFinishEvent(const std::any& sender, const TaskEventArgs& e);
    void GetPrintInfoRewardEvent(const std::any& sender, const TaskEventArgs& e);
    void GetPrintInfoCancelEvent(const std::any& sender, const TaskEventArgs& e);
};
