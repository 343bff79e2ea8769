#pragma once
// The map editor's edit bar: its clicks go to the button table under Btn_edit, with this
// panel's reply, for the editor controller to act on.
#include "devtools/BtnName.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class UIEdit : public engine::Component {
public:
    engine::Ref<engine::Button> editBtn, editmapBtn, saveBtn, loadBtn, getmodelBtn;

    void Start() override;
    // Broadcasts the button of that scene-object name; the table's errors are logged here.
    void BtnListener(const std::string& name);
    void BtnClickCallback(BtnName name);
};
