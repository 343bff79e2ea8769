#pragma once
// What a vehicle's action row does when it starts (its "action_type" cell).
enum class AIActionType : int {
    Seek = 1,
    FixedPoint = 2,
    Hide = 8,
    Destroy = 10,
    Other = 11,
};
