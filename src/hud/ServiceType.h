#pragma once
// The kind of the open page of the HUD.
enum class ServiceType : int {
    nullPage = 0,
    only = 1,
    multielement = 2,
    facilitiesManagement = 3,
    taskManagement = 4,
    recommendPlate = 5,
    settingPage = 6,
    offlinePage = 7,
    eventPromptPage = 8,
    LimitGamble = 9,
};
