#include "facilities/GoodsAttribute.h"

#include "engine/assets/ComponentRegistry.h"
#include "facilities/GoodsProperty.h"

ENGINE_COMPONENT(GoodsAttribute, FIELD(button), FIELD(levelText), FIELD(background));

namespace {

constexpr engine::Color kSelected{1.0f, 0.85f, 0.4f, 1};
constexpr engine::Color kUnselected{0.3f, 0.36f, 0.45f, 1};

}  // namespace

void GoodsAttribute::Awake() {
    engine::Ref<GoodsAttribute> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            GoodsAttribute* row = self.Get();
            if (!row) return;
            row->SetSelected();
            // A copy: the callback may close the panel and this row with it.
            auto action = row->callBalkAction;
            if (action) action(row->curIndex);
        });
}

void GoodsAttribute::SetDataInit(GoodsProperty* panel, std::shared_ptr<engine::SpriteAtlas> atlas, int level, int index,
                                 const GoodsUpAttribute& record) {
    goodsProperty = panel;
    atlas_ = std::move(atlas);
    curIndex = index;
    goodsUpData = record;
    goodsUpData.level = level;
    ShowLevel();
    SetColorReset();
}

void GoodsAttribute::SetColorReset() {
    selected_ = false;
    if (engine::Image* bg = background.Get()) bg->color = kUnselected;
}

void GoodsAttribute::SetSelected() {
    selected_ = true;
    if (engine::Image* bg = background.Get()) bg->color = kSelected;
}

void GoodsAttribute::AddCurLevel(int curSelIndex) {
    if (curSelIndex != curIndex) return;
    goodsUpData.level += 1;
    ShowLevel();
}

void GoodsAttribute::ShowLevel() {
    if (engine::Text* t = levelText.Get()) t->text = "LV." + std::to_string(goodsUpData.level);
}
