#include "facilities/EverydayFinancialBalance.h"

#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(EverydayFinancialBalance, FIELD(isLocalFacilities));

float EverydayFinancialBalance::GetHeightRadius() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect ? rect->RectSize().y / 2 : 0;
}

void EverydayFinancialBalance::Init(bool _isRevenue, double _intradaySum, float moveEndY, const std::string& sName,
                                    int iIndex) {
    isRevenue = _isRevenue;
    intradaySum = _intradaySum;
    index = iIndex;
    engine::Ref<engine::Object> self(&gameObject());
    if (auto* text = GetComponent<engine::Text>()) {
        const char* colour = !isLocalFacilities ? "#FFE04A" : (isRevenue ? "#5EFF44" : "#FE5252");
        text->text = sName + " <color=" + colour + ">" + (isRevenue ? "+" : "-") +
                     NumberFormat::Custom(intradaySum, "0,0.##") + "</color>";
        engine::Ref<engine::Text> ref(text);
        engine::Tweens::Fade([ref] { return ref ? ref->color.a : 0.0f; },
                             [ref](float a) {
                                 if (engine::Text* t = ref.Get()) t->SetAlpha(a);
                             },
                             0.0f, FadeSeconds)
            .SetDelay(MoveSeconds + ShowSeconds)
            .SetTarget(self);
    }
    if (auto* rect = GetComponent<engine::RectTransform>())
        engine::Tweens::AnchorPos(*rect, {rect->anchoredPosition.x, moveEndY}, MoveSeconds).SetTarget(self);
    engine::SceneObject::Destroy(&gameObject(), MoveSeconds + ShowSeconds + FadeSeconds);
}
