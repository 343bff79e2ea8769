#pragma once
// The guest kind a service bar is told about. Only the kinds the bars tell apart are named;
// any other number passes through as it is.
enum class CustomType : int {
    none = 0,
    companionGambler = 5,
};
