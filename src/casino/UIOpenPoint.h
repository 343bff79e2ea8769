#pragma once
// One task point of the activity's track on the main screen: lit once the activity income
// reaches its target, with a bar towards the next point that fills with the income.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class UIOpenPoint : public engine::Component {
public:
    // ---- Set in the template ----
    engine::Ref<engine::Image> PointBgImg, pointImg, ProcessBgImg, processImg;

    // ---- Taken on the first refresh ----
    int gridId = -1;  // 1-based position on the track
    int taskCount = 0;
    int targetNum = -1;  // activity income at which the point is reached
    int nextNum = -1;  // the next point's target; 0 for the last point
    float finalProcessValue = 0;  // the bar's fill, 0 to 1

    // Sets the point up on its first call and redraws it against the player's activity income.
    void RefreshProcessStage(int gridid, int targetnum, int nextnum, int taskcount);
};
