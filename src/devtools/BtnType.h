#pragma once
// The editor's button panels: the key of the button table.
#include <string>

enum class BtnType { Btn_edit = 0, Btn_drawMesh = 1 };

// The member's own name ("Btn_edit").
std::string BtnTypeName(BtnType type);
