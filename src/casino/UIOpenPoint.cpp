/*
 * Draws one point of the track against the activity income: its background, its light and the bar
 * to the next point. The first call fixes the point's numbers, and later calls only redraw.
 */
#include "casino/UIOpenPoint.h"

#include <algorithm>

#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(UIOpenPoint, FIELD(PointBgImg), FIELD(pointImg), FIELD(ProcessBgImg), FIELD(processImg));

namespace {

void Show(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

void UIOpenPoint::RefreshProcessStage(int gridid, int targetnum, int nextnum, int taskcount) {
    if (gridId == -1) gridId = gridid;
    if (targetNum == -1) targetNum = targetnum;
    if (nextNum == -1) nextNum = nextnum;
    if (taskCount == 0) taskCount = taskcount;

    // The last point has no next target, so its bar is hidden and the fill is not computed.
    const bool hasBar = gridId != taskCount;
    Show(ProcessBgImg.Get(), hasBar);
    Show(processImg.Get(), hasBar);
    const int64_t income = GlobalDataManater::Instance().ActivityTotalIncome;
    // A point with target 0 (the track's start) shows neither its background nor its light.
    Show(pointImg.Get(), targetnum != 0 && income >= targetNum);
    Show(PointBgImg.Get(), targetnum != 0);
    if (!hasBar) return;

    // Target 100, next 300 and income 150 give 50 / 200 = 0.25. The division is reached only with
    // income strictly between the two, so the divisor is positive.
    float fill = 0;
    if (income <= targetNum)
        fill = 0;
    else if (income >= nextNum)
        fill = 1;
    else
        fill = std::min(1.0f, static_cast<float>(income - targetNum) / static_cast<float>(nextNum - targetNum));
    finalProcessValue = fill;
    if (engine::Image* bar = processImg.Get()) bar->transform().SetLocalScale({fill, 1, 1});
}
