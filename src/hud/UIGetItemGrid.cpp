/*
 * Fills one award cell and supplies the readers for loosely typed award values. InitAwardListData
 * takes the count and the kind through At, WholeNumber and Text, picks a sprite name by kind and
 * looks it up in the HUD's atlases. The readers answer a missing or unsuitable value with an empty
 * value, 0 or an empty text, so short entries need no check by the caller.
 */
#include "hud/UIGetItemGrid.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/ExcelDataHelper.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(UIGetItemGrid, FIELD(itemImg), FIELD(itemNumTxt), FIELD(isClickBtn), FIELD(gridID));

const std::any& UIGetItemGrid::At(const std::vector<std::any>& award, size_t position) {
    // Static, because the function returns a reference that must outlive the call. For a position
    // that exists the reference points into the award itself and lasts only as long as that
    // element.
    static const std::any none;
    return position < award.size() ? award[position] : none;
}

double UIGetItemGrid::WholeNumber(const std::any& value) {
    if (const auto* v = std::any_cast<int>(&value)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&value)) return static_cast<double>(*v);
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* v = std::any_cast<double>(&value)) return std::trunc(*v);
    if (const auto* v = std::any_cast<float>(&value)) return std::trunc(*v);
    const std::string* text = std::any_cast<std::string>(&value);
    std::string fromChars;
    if (const auto* c = std::any_cast<const char*>(&value)) text = &(fromChars = *c);
    if (!text) return 0;
    int64_t whole = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, whole);
    // The whole text has to be a number: "12" gives 12, while "12.5", " 12", "+12", an empty text
    // or one too large for 64 bits gives 0.
    return ec == std::errc() && ptr == end ? static_cast<double>(whole) : 0;
}

std::string UIGetItemGrid::Text(const std::any& value) {
    if (const auto* v = std::any_cast<std::string>(&value)) return *v;
    if (const auto* v = std::any_cast<const char*>(&value)) return *v;
    // any_cast does not convert between number types, so each type needs its own line; an unsigned
    // value, for instance, falls through to the empty text.
    if (const auto* v = std::any_cast<int>(&value)) return std::to_string(*v);
    if (const auto* v = std::any_cast<int64_t>(&value)) return std::to_string(*v);
    if (const auto* v = std::any_cast<double>(&value)) return NumberFormat::Custom(*v, "0.##");
    if (const auto* v = std::any_cast<float>(&value)) return NumberFormat::Custom(*v, "0.##");
    return {};
}

void UIGetItemGrid::Start() {
    engine::Ref<UIGetItemGrid> self(this);
    if (engine::Button* b = isClickBtn.Get())
        clickListener_ = b->onClick.AddListener([self] {
            if (UIGetItemGrid* g = self.Get()) g->IsClickBtnClick();
        });
}

void UIGetItemGrid::OnDestroy() {
    if (engine::Button* b = isClickBtn.Get(); b && clickListener_ >= 0) b->onClick.RemoveListener(clickListener_);
    clickListener_ = -1;
}

void UIGetItemGrid::InitAwardListData(int gridid, const std::vector<std::any>& award) {
    gridID = gridid;
    const std::any& count = At(award, 2);
    // A count of 1, or none at all, leaves the text blank. The test uses the whole number but the
    // text shows the value itself, so 2.5 passes as 2 and is written with its fraction.
    if (engine::Text* t = itemNumTxt.Get()) t->text = WholeNumber(count) < 2 ? std::string() : Text(count);

    const std::string kind = Text(At(award, 1));
    std::string spriteName;
    if (kind == "zuan") {
        spriteName = "icon_ty_zs";
    } else if (kind == "card") {
        spriteName = "hddc_icon_02_kapai";
    } else if (kind == "box") {
        // A box names its own sprite in the entry; a general's comes from the table row of its id.
        spriteName = Text(At(award, 3));
    } else if (kind == "general") {
        spriteName = Manager::ExcelDataHelper::Instance().GetValue("GeneralManager", Text(At(award, 0)), "manager_icon");
    } else {
        engine::Log::Error("Error! itemType is null itemType is " + kind);
        // The count is already written by now; only the picture stays as the template has it.
        return;
    }
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    engine::Image* img = itemImg.Get();
    if (!hud || !img) return;
    // The order decides when both atlases know the name: the activity atlas wins. When neither
    // does, the image keeps its picture.
    for (const auto& atlas : {hud->activityAtlas, hud->CurSpAtlas}) {
        if (!atlas) continue;
        if (auto sprite = atlas->GetSprite(spriteName)) {
            img->sprite = *sprite;
            return;
        }
    }
}

void UIGetItemGrid::IsClickBtnClick() { engine::Log::Error("点击了第" + std::to_string(gridID) + "个物品"); }
