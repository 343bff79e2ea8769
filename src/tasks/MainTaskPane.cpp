#include "tasks/MainTaskPane.h"

void MainTaskPane::Start() {}
void MainTaskPane::SetDataInit(TaskManagement*) {}
void MainTaskPane::MainTaskInit(const TTask&) {}
void MainTaskPane::GetTaskReturn() {}
void MainTaskPane::ShowNoTaskHint() {}
