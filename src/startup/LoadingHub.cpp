/*
 * Builds the dots once from the child "Image" and then moves the brightness round them by changing
 * each dot's alpha. Update keeps two clocks on unscaled time, one that hides the object and one
 * that paces the steps.
 */
#include "startup/LoadingHub.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(LoadingHub);

void LoadingHub::OnEnable() { m_showTimeCnt = 0; }

void LoadingHub::Start() { BuildRing(); }

void LoadingHub::BuildRing() {
    _loadingImages.assign(DotCount, nullptr);
    engine::Transform* model = transform().Find("Image");
    if (!model) {
        engine::Log::Error("LoadingHub: the template has no child \"Image\" to make the dots from");
        return;
    }
    engine::Transform* parent = model->Parent();
    for (int i = 0; i < DotCount; ++i) {
        // Sine gives x and cosine y, so the dots run clockwise from the top: dot 0 lies at (0,
        // 50), dot 2 at (50, 0).
        float a = static_cast<float>(i) * engine::kPi / 4;
        engine::SceneObject& dot = engine::SceneObject::Instantiate(model->gameObject(), parent, false);
        dot.SetActive(true);
        engine::Vector3 at{50 * std::sin(a), 50 * std::cos(a), 0};
        dot.transform().SetLocalPosition(at);
        // Rectangles are laid out from the anchored position; keep it where the dot is.
        if (auto* rect = dot.GetComponent<engine::RectTransform>()) rect->anchoredPosition = {at.x, at.y};
        dot.transform().SetLocalEulerAngles({0, 0, -45.0f * static_cast<float>(i)});
        if (auto* image = dot.GetComponent<engine::Image>()) {
            image->color = engine::Color(1, 1, 1, 1.0f - 0.1f * static_cast<float>(i));
            _loadingImages[i] = engine::Ref<engine::Image>(image);
        }
    }
    model->gameObject().SetActive(false);
}

void LoadingHub::Update() {
    float d = engine::Time::UnscaledDeltaTime();
    m_showTimeCnt += d;
    if (m_showTimeCnt >= ShowMaxTime) {
        gameObject().SetActive(false);
        return;
    }
    m_rotTimeCnt += d;
    if (m_rotTimeCnt < RotSpeed) return;
    // Set to zero instead of reduced by RotSpeed: a frame of 0.35 s moves the ring one step, not
    // three.
    m_rotTimeCnt = 0;
    for (auto& dot : _loadingImages) {
        engine::Image* image = dot.Get();
        if (!image) continue;
        // The alphas start at 1.0, 0.9 down to 0.3. After one step dot 1 has about 1.0 and dot 0
        // wraps to 0.3, so the bright end moves on clockwise.
        float alpha = image->color.a + 0.1f;
        image->color.a = alpha > 1 ? 0.3f : alpha;
    }
}
