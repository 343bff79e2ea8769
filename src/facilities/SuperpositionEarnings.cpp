/*
 * Keeps a countdown label over a point of the world and destroys it when the build time of its
 * area runs out. Init sets the canvas, the point and the area; Update then places the label again
 * each frame, so it follows camera movement, and reads the time left from the region. Awake has to
 * run before Init, because Place does nothing without the label's rect.
 */
#include "facilities/SuperpositionEarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "world/RegionData.h"

ENGINE_COMPONENT(SuperpositionEarnings, FIELD(sumText));

namespace {

// Total hours (two digits at least), minutes and seconds.
std::string Clock(int64_t seconds) {
    char out[40];
    // Hours are not wrapped into days: 3725 seconds give 01:02:05 and 360000 give 100:00:00.
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return out;
}

}  // namespace

void SuperpositionEarnings::Awake() { curRectTf = GetComponent<engine::RectTransform>(); }

void SuperpositionEarnings::Init(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::SceneObject> tf,
                                 const std::string& areaName) {
    _canvas = std::move(canvas);
    // The position is read once, so an anchor that moves later is not followed.
    if (engine::SceneObject* anchor = tf.Get())
        _targetPos = anchor->transform().Position();
    else
        engine::Log::Warning("SuperpositionEarnings: the label of " + areaName + " has no anchor; it stays at the origin");
    Place();
    // Drawn under the labels made later.
    transform().SetAsFirstSibling();
    curAreaName = areaName;
    RemainingTimeRefresh();
}

// If no region is found, Update still places the label but neither counts down nor removes it.
void SuperpositionEarnings::RemainingTimeRefresh() { regionData = GlobalDataManater::Instance().GetRegion(curAreaName); }

void SuperpositionEarnings::Place() {
    engine::Camera* cam = engine::Camera::Main();
    engine::Canvas* canvas = _canvas.Get();
    engine::RectTransform* rect = curRectTf.Get();
    if (!cam || !canvas || !rect) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(_targetPos);
    initPos = engine::RectTransform::ScreenPointToLocal(canvas->gameObject(), {screen.x, screen.y});
    rect->anchoredPosition = initPos;
}

void SuperpositionEarnings::Update() {
    Place();
    const RegionData* region = regionData.get();
    if (!region) return;
    // The tick's own value decides: a fraction of a second left still shows 00:00:00.
    if (region->SurplusBuildTime <= 0 || std::isnan(region->SurplusBuildTime)) {
        engine::SceneObject::Destroy(&gameObject());
        return;
    }
    // The cap keeps the conversion defined, as a double beyond the int range must not be cast.
    timeRemainingVal = static_cast<int>(std::min(region->SurplusBuildTime, 2147483647.0));
    // 59.9 and 59.2 both become 59, so the text is rewritten only when the whole second changes.
    if (timeRemainingVal == curTimeVal) return;
    curTimeVal = timeRemainingVal;
    dataTime = timeRemainingVal;
    if (engine::Text* t = sumText.Get()) t->text = Clock(dataTime);
}

// Shares the text with the countdown, whose next change of second replaces the sum.
void SuperpositionEarnings::SetSumText(double sumVal) {
    greenBackSum = sumVal;
    if (engine::Text* t = sumText.Get()) t->text = NumberFormat::General(static_cast<float>(sumVal));
}

void SuperpositionEarnings::SetActive(bool isActive) { gameObject().SetActive(isActive); }
