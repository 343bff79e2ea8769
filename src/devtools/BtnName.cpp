/*
 * Converts between button values and their names through one table, with a fallback for values or
 * names that are not in it.
 */
#include "devtools/BtnName.h"

namespace {

// Indexed by the enum's value, so the order must match BtnName's.
const char* const kNames[] = {"Btn_edit",    "Btn_editmap",      "Btn_undo",      "Btn_save",
                              "Btn_load",    "Btn_creat",        "Btn_delete",    "Btn_addRegion",
                              "Btn_saveRegion", "Btn_cancelSelect", "Btn_getmodel"};

}  // namespace

std::string BtnNameText(BtnName name) {
    const int i = static_cast<int>(name);
    if (i < 0 || i >= static_cast<int>(std::size(kNames))) return std::to_string(i);
    return kNames[i];
}

std::optional<BtnName> ParseBtnName(const std::string& text) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (text == kNames[i]) return static_cast<BtnName>(i);
    return std::nullopt;
}
