/*
 * Shows one toast with a signed amount and then removes it. Init stores the values and starts the
 * slide, and the end of the slide calls StartCount, which opens the display time. Start writes the
 * text once from the stored values, so Init has to run before Start. Update counts the display
 * time, then fades the text and destroys the object.
 */
#include "facilities/EverydayFinancialBalance.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(EverydayFinancialBalance, FIELD(isLocalFacilities));

void EverydayFinancialBalance::Awake() {
    rectImg = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    engine::Transform& tf = transform();
    engine::Text* text = tf.ChildCount() > 0 ? tf.GetChild(0)->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Log::Error("EverydayFinancialBalance: the toast's first child has no text");
    contentText = engine::Ref<engine::Text>(text);
}

float EverydayFinancialBalance::GetHeightRadius() const {
    const engine::RectTransform* rect = rectImg.Get();
    return rect ? rect->RectSize().y / 2 : 0;
}

engine::Vector2 EverydayFinancialBalance::Pos() const {
    const engine::RectTransform* rect = rectImg.Get();
    return rect ? rect->anchoredPosition : engine::Vector2{};
}

void EverydayFinancialBalance::Del() { engine::SceneObject::DestroyImmediate(&gameObject()); }

void EverydayFinancialBalance::Init(bool _isRevenue, double _intradaySum, float moveEndY, const std::string& sName,
                                    int iIndex) {
    isRevenue = _isRevenue;
    intradaySum = _intradaySum;
    areaName = sName;
    index = iIndex;
    engine::RectTransform* rect = rectImg.Get();
    // With nothing to slide, the display time starts at once; Update would otherwise not begin to
    // count.
    if (!rect) {
        StartCount();
        return;
    }
    // Del can destroy the toast during the slide, so the callback holds a Ref and looks it up
    // again.
    engine::Ref<EverydayFinancialBalance> self(this);
    engine::Tweens::AnchorPos(*rect, {rect->anchoredPosition.x, moveEndY}, MoveSeconds).OnComplete([self] {
        if (EverydayFinancialBalance* toast = self.Get()) toast->StartCount();
    });
}

void EverydayFinancialBalance::StartCount() {
    stopTime = 0;
    isDel = true;
}

void EverydayFinancialBalance::Start() { WriteText(); }

void EverydayFinancialBalance::WriteText() {
    engine::Text* text = contentText.Get();
    if (!text) return;
    // A facility's amount keeps the sign it came with; only a roulette loss is shown as a size.
    const char* pattern = "0,0.0#";
    std::string body;
    if (isLocalFacilities) {
        body = std::string(isRevenue ? "<color=#5EFF44>" : "<color=#FE5252>") + areaName + (isRevenue ? " +" : " -") +
               NumberFormat::Custom(intradaySum, pattern) + "</color>";
    } else {
        // The minus already stands in front of the number, so a loss of -50 is shown as 50 and
        // gets no second sign.
        const double shown = isRevenue ? intradaySum : std::fabs(intradaySum);
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        const std::string gold = hud ? hud->GetLanguageContent(GoldTextKey) : std::string();
        body = "<color=#FDEB28>" + areaName + (isRevenue ? " +" : " -") + NumberFormat::Custom(shown, pattern) + gold +
               "</color>";
    }
    text->text = body;
    // The width is the written text's width plus 20, so this has to follow the text assignment;
    // the height is kept.
    if (engine::RectTransform* rect = rectImg.Get())
        rect->sizeDelta = {text->PreferredWidth() + 20, rect->sizeDelta.y};
}

void EverydayFinancialBalance::Update() {
    if (!isDel) return;
    stopTime += engine::Time::DeltaTime();
    if (stopTime < ShowSeconds || fading_) return;
    // A later StartCount sets isDel again, and this flag then stops a second fade and a second
    // Destroy.
    fading_ = true;
    isDel = false;
    engine::Ref<engine::Object> self(&gameObject());
    if (engine::Text* text = contentText.Get()) {
        engine::Ref<engine::Text> ref(text);
        engine::Tweens::Fade([ref] { return ref ? ref->color.a : 0.0f; },
                             [ref](float a) {
                                 if (engine::Text* t = ref.Get()) t->SetAlpha(a);
                             },
                             FadedAlpha, FadeSeconds)
            .SetUnscaledTime()
            .SetTarget(self);
    }
    // The delay is the same 0.5 s the fade is given, and the object goes even when there is no
    // text to fade.
    engine::SceneObject::Destroy(&gameObject(), FadeSeconds);
}
