#pragma once
// The card collection page: one tile per card front row, a back button and the link to the
// card-fragment tab of the shop. The detail popup and the shop redraw single tiles of it.
#include <string>

#include "core/InsertionOrderedMap.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class CardItem;

class CardView : public engine::Component {
public:
    engine::Ref<engine::Button> BackBtn, GetDebris;
    engine::Ref<engine::Image> title;
    engine::Ref<engine::RectTransform> ItemParent;
    engine::Ref<engine::RectTransform> rectTransRt;
    engine::Ref<engine::SceneObject> shopBuyingscrollView;

    void Init() {}
    void Start() override;
    void OnDestroy() override;

    void SetItemView();
    // Redraws the tile made for the card front row s; an id of no row does nothing.
    void SetItem(const std::string& s, bool islevel);
    void BackOnClick();
    void GetDebrisOnClick();

private:
    static void SetPlayerPanelZ(float z);

    // The tile made for each card front row, by row id.
    InsertionOrderedMap<std::string, engine::Ref<CardItem>> tiles_;
    int backListener_ = -1, debrisListener_ = -1;
};
