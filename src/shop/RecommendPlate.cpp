/*
 * Fills the plate for one of two variants chosen by an index and passes the close button's tap to
 * a function the caller gives. The two methods are independent and can be called in either order.
 */
#include "shop/RecommendPlate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_COMPONENT(RecommendPlate, FIELD(closeIco), FIELD(employButton), FIELD(titleText), FIELD(tyteText),
                 FIELD(nameText), FIELD(presentationText), FIELD(headIco), FIELD(handlerFunctionBg));

void RecommendPlate::SetDataInti(const std::optional<engine::Sprite>& curSprite, int index) {
    if (engine::Image* head = headIco.Get()) head->sprite = curSprite;
    if (engine::RectTransform* bg = handlerFunctionBg.Get()) {
        // Turns on the chosen child and leaves the others as they are. An index outside the
        // children is logged and the texts are still set.
        if (index >= 0 && index < bg->transform().ChildCount())
            bg->transform().GetChild(index)->gameObject().SetActive(true);
        else
            engine::Log::Warning("RecommendPlate: no background of variant " + std::to_string(index));
    }
    // Index 0 picks the texts about advertisements; every other index gets the general manager's.
    const bool noAds = index == 0;
    const char* title = noAds ? "无需投放广告" : "总经理";
    const char* name = noAds ? "没有其他广告了！" : "威尔顿";
    const char* presentation =
        noAds ? "立即获得所有收入，无需观看任何视频！" : "聘请一位总经理，即可在离开游戏期间持续经营赌场。";
    for (engine::Text* t : {titleText.Get(), tyteText.Get()})
        if (t) t->text = title;
    if (engine::Text* t = nameText.Get()) t->text = name;
    if (engine::Text* t = presentationText.Get()) t->text = presentation;
}

void RecommendPlate::CreateCloseOnClick(std::function<void()> click) {
    // An empty function is not added, as a tap would then call nothing. Each further call adds one
    // more listener beside the earlier ones.
    if (!click) return;
    if (engine::Button* close = closeIco.Get()) close->onClick.AddListener(std::move(click));
}
