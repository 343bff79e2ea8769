/*
 * Slides the panel to x 0, waits, slides it out to kOutX and destroys the popup's object, while a
 * separate call fills the panel with product rows. Start begins the first slide, whose completion
 * starts Leave, and the slide that Leave begins ends in the destroy. The callbacks hold a Ref to
 * the popup and test it when they run, so a popup that is already gone by then is skipped.
 */
#include "production/GetRawProduct.h"

#include <string>

#include "core/GameConfigs.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "production/FinishedProductItem.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(GetRawProduct, FIELD(bgRt));

namespace {

constexpr char kScreen[] = "GetRawProduct";

}  // namespace

void GetRawProduct::Start() {
    engine::Ref<GetRawProduct> self(this);
    SlideTo(0, [self] {
        if (GetRawProduct* popup = self.Get()) popup->StartRoutine(popup->Leave());
    });
}

void GetRawProduct::SlideTo(float x, std::function<void()> done) {
    engine::RectTransform* panel = bgRt.Get();
    if (!panel) {
        // Without a panel there is nothing to slide; the popup still runs its course.
        engine::Log::Warning(std::string(kScreen) + ": no panel to slide");
        // An interval as long as the slide stands in for it, so done still runs after 0.3 s and
        // the chain still reaches the destroy.
        engine::Tweens::Sequence().AppendInterval(kSlide).AppendCallback(std::move(done)).SetTarget(
            engine::Ref<engine::Object>(&gameObject()));
        return;
    }
    // On a canvas the local position of the panel is its anchored position.
    engine::Tweens::AnchorPos(*panel, {x, panel->anchoredPosition.y}, kSlide)
        .SetTarget(engine::Ref<engine::Object>(&gameObject()))
        .OnComplete(std::move(done));
}

engine::Routine GetRawProduct::Leave() {
    co_yield engine::WaitSeconds{kShown};
    engine::Ref<GetRawProduct> self(this);
    SlideTo(kOutX, [self] {
        if (GetRawProduct* popup = self.Get()) engine::SceneObject::Destroy(&popup->gameObject());
    });
}

void GetRawProduct::FinishedProductItemInit(std::span<const int> iItemId, std::span<const int> finishedSum) {
    if (iItemId.empty()) return;
    engine::RectTransform* panel = bgRt.Get();
    if (!panel) engine::Log::Warning(std::string(kScreen) + ": no panel for the rows");
    for (size_t i = 0; i < iItemId.size(); ++i) {
        // Three ids with two counts give two rows and one warning; surplus counts are ignored.
        if (i >= finishedSum.size()) {
            engine::Log::Warning(std::string(kScreen) + ": no count for product " + std::to_string(iItemId[i]));
            break;
        }
        engine::SceneObject* row =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("FinishedProductItem"));
        // Each row uses the same template, so one failure ends the filling instead of being logged
        // again per product.
        if (!row) {
            engine::Log::Error(std::string(kScreen) + ": no FinishedProductItem template");
            return;
        }
        if (panel) row->transform().SetParent(&panel->transform(), false);
        FinishedProductItem* item = row->GetComponent<FinishedProductItem>();
        engine::Text* count = item ? item->finishedSumTex.Get() : nullptr;
        if (!count) {
            engine::Log::Warning(std::string(kScreen) + ": a row without its count text");
            continue;
        }
        count->text = "\u00D7" + std::to_string(finishedSum[i]);
    }
}
