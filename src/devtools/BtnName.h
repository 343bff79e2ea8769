#pragma once
// The editor's buttons; each member's name is the scene-object name of its button.
#include <optional>
#include <string>

enum class BtnName {
    Btn_edit = 0,
    Btn_editmap = 1,
    Btn_undo = 2,
    Btn_save = 3,
    Btn_load = 4,
    Btn_creat = 5,
    Btn_delete = 6,
    Btn_addRegion = 7,
    Btn_saveRegion = 8,
    Btn_cancelSelect = 9,
    Btn_getmodel = 10,
};

// The member's own name ("Btn_save"); the number for a value outside the list.
std::string BtnNameText(BtnName name);
// The member of that name, or none.
std::optional<BtnName> ParseBtnName(const std::string& text);
