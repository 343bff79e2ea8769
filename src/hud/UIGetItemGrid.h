#pragma once
// One cell of the award popup: the award's icon and, from two on, its count.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIGetItemGrid : public engine::Component {
public:
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::Text> itemNumTxt;
    engine::Ref<engine::Button> isClickBtn;
    // 1-based position in the popup.
    int gridID = 0;

    void Start() override;
    void OnDestroy() override;

    // Fills the cell from an award entry [id, kind, count, box sprite].
    void InitAwardListData(int gridid, const std::vector<std::any>& award);
    // Logs which cell was pressed; nothing else.
    void IsClickBtnClick();

    // An entry value as a whole number: a number, or a text that is one; anything else 0.
    static double WholeNumber(const std::any& value);
    // An entry value as the player reads it; empty for what is neither a text nor a number.
    static std::string Text(const std::any& value);
    // The entry's value at that position, or an empty value.
    static const std::any& At(const std::vector<std::any>& award, size_t position);

private:
    int clickListener_ = -1;
};
