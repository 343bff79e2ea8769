#pragma once
// The view record of an area, shared by the area, staff, construction and statistics pages:
// one object per area name, built once per map scene from the area tables and handed to every
// page, which write some of its figures themselves (so every page sees the same figures).
#include <string>

class AreaEmployeeAttribute {
public:
    std::string areaName;
    // The name icon; nothing fills it.
    std::string areaNameIco;
    // Sprite name of the area icon.
    std::string areaIcon;
    // The display name and the description, in the language in force.
    std::string areaNameText;
    std::string areaDescribe;
    // The display name of the area's staff.
    std::string staffName;
    std::string staff_icon;
    // A member name of EmployeeType, also the text key of the staff name.
    std::string staff_type;
    // Sprite names shown while building and of the area's function.
    std::string areaBuildIco;
    std::string areaFunctionIco;
    std::string functionDescribe;
    // Opening hours as the table writes them ('_' reads as ':').
    std::string openTime;
    // The "SceneArea" row id; facility ids are id × 100 + slot index.
    int id = 0;
    int areaType = 0;
    // 1 for a production area.
    int productType = 0;
    int staffId = 0;
    int employPrice = 0;
    int haveDayShiftSum = 0;
    int needDayShiftMaxSum = 0;
    int haveNightShiftSum = 0;
    int needNightShiftSum = 0;
    // Guests per staff member.
    int customerNum = 0;
    // 1 when the area needs staff (hiring checks and hire markers).
    int staffCheck = 0;
    // Service time of the area.
    int handleTime = 0;
    int staffExpenseCd = 0;
    int settlementPrice = 0;
    // The category of the statistics tab.
    int statisticsShowType = 0;
    // Written by the area panel: the area's current income and its accumulated added income.
    double curEarnings = 0;
    double curAreaTime = 0;
    // Construction seconds left (0 or less when built).
    double buildtimeRemaining = 1;
    double buildTotalTime = 0;
    // Written by the statistics tab: levels reached / levels possible; -1 until computed.
    double goodsUpAllProgress = -1;
    // Cleaning time of a room, the same for all areas.
    double roomCleaningTime = 0;
    // The player owns a region of this name (built or under construction).
    bool isBuilding = false;
    int buildPrice = 0;
    // Power the area uses, and (written by the pages) power its facilities use.
    int consumeOxygen = 0;
    int goodsConsumeOxygen = 0;
    int isOpenHire = 0;
    int listLevel = 0;
    // The layout kind of the area panel.
    int areaAttributeUiType = 0;

    // The daily wage shown by the staff panels: (720 / (staffExpenseCd + 1)) × settlementPrice
    // in whole numbers; 0 for an area without wages (staffExpenseCd -1, or a bad negative).
    int DayWage() const { return staffExpenseCd <= -1 ? 0 : 720 / (staffExpenseCd + 1) * settlementPrice; }
};
