#pragma once
// The view record of an area, shared by the area, staff, construction and statistics pages:
// one object per area name, built once per map scene and handed to every page. Only the
// fields that the area pages and the facilities window use are here so far.
#include <string>

class AreaEmployeeAttribute {
public:
    std::string areaName;
    // The name icon; nothing fills it.
    std::string areaNameIco;
    // The display name of the area's staff.
    std::string staffName;
    std::string staff_icon;
    // A member name of EmployeeType, also the text key of the staff name.
    std::string staff_type;
    // The "SceneArea" row id; facility ids are id × 100 + slot index.
    int id = 0;
    int employPrice = 0;
    int haveDayShiftSum = 0;
    int needDayShiftMaxSum = 0;
    int haveNightShiftSum = 0;
    int needNightShiftSum = 0;
    // 1 when the area needs staff (hiring checks and hire markers).
    int staffCheck = 0;
    int staffExpenseCd = 0;
    int settlementPrice = 0;
    // Construction seconds left (0 or less when built).
    double buildtimeRemaining = 1;
    // The player owns a region of this name (built or under construction).
    bool isBuilding = false;
    int isOpenHire = 0;
    // The layout kind of the area panel.
    int areaAttributeUiType = 0;

    // The daily wage shown by the staff panels: (720 / (staffExpenseCd + 1)) × settlementPrice
    // in whole numbers; 0 for an area without wages (staffExpenseCd -1, or a bad negative).
    int DayWage() const { return staffExpenseCd <= -1 ? 0 : 720 / (staffExpenseCd + 1) * settlementPrice; }
};
