#pragma once
// The map editor's grid panel ("Canvas/DrawMesh"): its clicks go to the button table under
// Btn_drawMesh; every frame it copies its fields into the grid editor.
#include "devtools/BtnName.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
}

class UIDrawMesh : public engine::Component {
public:
    engine::Ref<engine::Button> creatButton, deleteButton, addRegionButton, saveRegionButton, cancelSelectButton;
    engine::Ref<engine::InputField> LengthText, WidthText;
    engine::Ref<engine::Dropdown> ChoseRegionDropdown;
    engine::Ref<engine::InputField> RegionRankText;

    void Start() override;
    void Update() override;
    void BtnListener(const std::string& name);
    void BtnClickCallback(BtnName name);
};
