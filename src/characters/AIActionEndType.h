#pragma once
// What ends an action row (its "end_type" cell).
enum class AIActionEndType : int {
    None = 0,
    StayTime = 1,
    MoveToTarget = 2,
    TriggerEvent = 3,
};
