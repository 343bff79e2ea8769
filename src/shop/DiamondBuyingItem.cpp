/*
 * Shows one purchase tile, either a gold pack paid with diamonds or a diamond pack. SetBuyDataInit
 * stores the offer and draws it; for gold packs it also compares price and balance, and Update
 * repeats that comparison on every frame. Both go through SetDisabled, which keeps the grey look
 * and the disabled_ flag together. A tap is handed to buyOnClick along with the tile, unless that
 * flag is set.
 */
#include "shop/DiamondBuyingItem.h"

#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardScreenHelper.h"

ENGINE_COMPONENT(DiamondBuyingItem, FIELD(minIco), FIELD(maxIco), FIELD(minIcoValText), FIELD(buyValText),
                 FIELD(purchaseText), FIELD(buyButton), FIELD(buyTypeTf));

namespace {

constexpr char kTile[] = "DiamondBuyingItem";
constexpr engine::Color kShortPrice{62 / 255.f, 56 / 255.f, 51 / 255.f, 1};
constexpr engine::Color kPrice{139 / 255.f, 52 / 255.f, 9 / 255.f, 1};

// A sprite of the given atlas, else of the HUD's main atlas; a missing one is logged.
void SetSprite(engine::Image* image, const std::string& name, const std::shared_ptr<engine::SpriteAtlas>& atlas) {
    if (!image) return;
    std::optional<engine::Sprite> sprite = atlas ? atlas->GetSprite(name) : std::nullopt;
    if (!sprite)
        if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) sprite = hud->GetCurSprite(name);
    if (!sprite) {
        engine::Log::Warning(std::string(kTile) + ": no sprite " + name);
        return;
    }
    image->sprite = sprite;
}

void Rebuild(engine::Component* c) {
    if (!c) return;
    if (auto* rect = c->GetComponent<engine::RectTransform>()) engine::Layout::RebuildNow(*rect);
}

}  // namespace

void DiamondBuyingItem::Awake() {
    engine::Ref<DiamondBuyingItem> self(this);
    if (engine::Button* b = buyButton.Get())
        b->onClick.AddListener([self] {
            // The handler is looked up at the tap, so it can be assigned after Awake; while it is
            // unset, taps do nothing.
            DiamondBuyingItem* tile = self.Get();
            // A greyed pack takes no taps.
            if (tile && !tile->disabled_ && tile->buyOnClick) tile->buyOnClick(*tile);
        });
}

// Relies on the template's child order: the image must sit on the button's first child.
engine::Image* DiamondBuyingItem::BuyImage() const {
    engine::Button* b = buyButton.Get();
    if (!b || b->transform().ChildCount() == 0) return nullptr;
    return b->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
}

// A further image one level down, found by the name "Image"; null when either level is missing.
engine::Image* DiamondBuyingItem::BuyImageChild() const {
    engine::Image* image = BuyImage();
    engine::Transform* t = image ? image->transform().Find("Image") : nullptr;
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

void DiamondBuyingItem::SetBuyDataInit(int _type, const std::string& _buyId, int minVal, float buyVal,
                                       int curDiamondVal, const std::shared_ptr<engine::SpriteAtlas>& curAtlas,
                                       const std::shared_ptr<engine::Material>& _curUiGray, int index) {
    buyType = _type;
    buyId = _buyId;
    curBuyVal = buyVal;
    // Must be stored before SetDisabled runs below, which takes its grey material from here.
    curUiGray = _curUiGray;
    const bool english = CardScreenHelper::Language() == "English";
    auto hideRow = [this](size_t i) {
        // The bounds check allows templates with fewer rows than the two addressed here.
        if (i < buyTypeTf.size())
            if (engine::RectTransform* rt = buyTypeTf[i].Get()) rt->gameObject().SetActive(false);
    };
    if (buyType == GoldPack) {
        SetSprite(minIco.Get(), "exchangemall_store_icon_jtbjtb", curAtlas);
        // Sprite numbers start at 1, so index 0 asks for the name ending in "01".
        SetSprite(maxIco.Get(), "exchangemall_store_icon_gold_0" + std::to_string(index + 1), curAtlas);
        if (engine::Text* t = purchaseText.Get()) t->text = NumberFormat::General(buyVal);
        if (engine::Text* t = buyValText.Get()) t->text = english ? "Gold" : "金砖";
        hideRow(0);
        hideRow(1);
        if (engine::Image* child = BuyImageChild()) {
            child->gameObject().SetActive(true);
            if (auto sprite = CardScreenHelper::KapaiSprite("kp_icon_05_zuanshi")) child->sprite = sprite;
        }
        // Set at once so the tile is right before its first Update. Only a price above the balance
        // disables it: 50 against 50 stays on, 51 against 50 goes grey.
        SetDisabled(buyVal > static_cast<float>(curDiamondVal));
    } else {
        // Diamond packs get no balance check, here or in Update, and their price text isn't
        // written in this branch.
        SetSprite(minIco.Get(), "qw_type_diamond", curAtlas);
        SetSprite(maxIco.Get(), "qw2_shop_icon_009_goumazunshi" + std::to_string(index + 1), curAtlas);
        if (engine::Text* t = buyValText.Get()) t->text = english ? "Diamond" : "钻石";
        hideRow(1);
    }
    if (engine::Text* t = minIcoValText.Get()) t->text = std::to_string(minVal);
    // Rebuilt last, once the texts and the active rows are final.
    Rebuild(purchaseText.Get());
    Rebuild(buyButton.Get());
}

void DiamondBuyingItem::SetDisabled(bool disabled) {
    // The flag is set even if no grey material or image exists, so taps are blocked regardless of
    // the look.
    disabled_ = disabled;
    std::shared_ptr<engine::Material> grey = disabled ? curUiGray : nullptr;
    // This changes the material object itself, which is shared, so everything else drawn with it
    // sees the same shader name.
    if (grey) grey->shaderName = "UI/Gray";
    for (engine::Image* image : {BuyImage(), BuyImageChild()}) {
        if (!image) continue;
        image->material = grey;
        // The images also stop receiving touches while grey, and get them back when the pack is
        // affordable again.
        image->raycastTarget = !disabled;
    }
    if (engine::Text* t = purchaseText.Get()) t->color = disabled ? kShortPrice : kPrice;
}

void DiamondBuyingItem::Update() {
    if (buyType != GoldPack) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    // Uses the HUD's current diamond sum instead of the balance passed at fill time, so a tile
    // greys or recovers as diamonds are spent or gained.
    SetDisabled(static_cast<double>(curBuyVal) > hud->curDiamondSum);
}
