#pragma once
// One facility slot tile of the area panel: its icon, level and badge, its selection, the
// look-up of the level above it, the per-frame affordability of that level, and what a
// confirmed upgrade changes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/GoodsUpAttribute.h"

class GoodsProperty;
class ItemDetails;

class GoodsAttribute : public engine::Component {
public:
    // The tile's slot index.
    int curIndex = 0;
    // Called with the tile's index when the tile is clicked (the router's slot selection).
    std::function<void(int)> callBalkAction;
    // The slot's cached record (shared with the router's cache) and the level above it.
    std::shared_ptr<GoodsUpAttribute> goodsUpData;
    std::shared_ptr<GoodsUpAttribute> nextGoodsUpData = std::make_shared<GoodsUpAttribute>();
    bool isMaxVal = false;
    bool isDiamondGoods = false;
    int curMaxLevelVal = 0;
    // The icon's base name, and the sprite now shown on the tile.
    std::string goodsIcoName;
    std::string goodsName;
    engine::Ref<GoodsProperty> goodsProperty;

    // ---- Editor references ----
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> levelText;
    // The tile button; its image is the tile frame.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Image> badge;
    engine::Ref<engine::SceneObject> levelBox;
    engine::Ref<engine::SceneObject> selectBox;
    engine::Ref<engine::Image> background;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Sets the tile up: the panel, the atlas, the placed item's level, the slot index and the
    // slot's cached record.
    void SetDataInit(GoodsProperty* panel, std::shared_ptr<engine::SpriteAtlas> atlas, int level, int index,
                     std::shared_ptr<GoodsUpAttribute> record);
    void OnClickUpdate(int index);
    // Looks the next level up and fills the upgrade box.
    void DisplayCurrentData(int index);
    // Applies a confirmed upgrade.
    void AddCurLevel(int index);
    void NextToCurData();
    void SetColorReset();
    void AddLevelUpdate(int index);
    // Per frame, for the selected tile: the up-finish marker and whether the next level is
    // affordable.
    void IsBuyNextGoods();
    int CurLevel() const { return goodsUpData ? goodsUpData->level : 0; }
    void SetCurLevel(int level);
    bool IsMaxVal() const { return isMaxVal; }
    // The selection box is shown.
    bool IsSelected() const;

private:
    std::shared_ptr<ItemDetails> PlacedItem() const;
    void SetIcon(const std::string& digits);
    void SetFrame(const std::string& sprite);
    void SetBadge(const std::string& sprite);
    void ShowLevel();

    std::shared_ptr<engine::SpriteAtlas> atlas_;
};
