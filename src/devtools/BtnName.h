#pragma once
// The map editor's buttons, as the button-event table passes them to the controller.
enum class BtnName : int {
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
