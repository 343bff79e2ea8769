/*
 * Binds the bar's buttons to one click handler and forwards each click, by name, to the button
 * table. The table's reply returns through BtnClickCallback, which logs it.
 */
#include "devtools/UIEdit.h"

#include "devtools/EditorPanelDispatch.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(UIEdit);

void UIEdit::Start() {
    engine::Transform& self = gameObject().transform();
    auto click = [this](const std::string& name) { BtnListener(name); };
    editBtn = EditorPanelDispatch::Bind(self, "Btn_edit", click);
    editmapBtn = EditorPanelDispatch::Bind(self, "Btn_editmap", click);
    saveBtn = EditorPanelDispatch::Bind(self, "Btn_save", click);
    loadBtn = EditorPanelDispatch::Bind(self, "Btn_load", click);
    getmodelBtn = EditorPanelDispatch::Bind(self, "Btn_getmodel", click);
}

void UIEdit::BtnListener(const std::string& name) {
    // The callback travels with the click, so the reply reaches this panel rather than another
    // user of the table.
    EditorPanelDispatch::Dispatch(BtnType::Btn_edit, name, CallBack<BtnName>(this, &UIEdit::BtnClickCallback));
}

void UIEdit::BtnClickCallback(BtnName name) { EditorPanelDispatch::LogReply(name); }
