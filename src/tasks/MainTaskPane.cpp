#include "tasks/MainTaskPane.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(MainTaskPane);

void MainTaskPane::Start() {}
void MainTaskPane::SetDataInit(TaskManagement*) {}
void MainTaskPane::MainTaskInit(const TTask&) {}
void MainTaskPane::GetTaskReturn() {}
void MainTaskPane::ShowNoTaskHint() {}
