/*
 * Gives a panel key its text, or its number when unlisted.
 */
#include "devtools/BtnType.h"

std::string BtnTypeName(BtnType type) {
    switch (type) {
        case BtnType::Btn_edit: return "Btn_edit";
        case BtnType::Btn_drawMesh: return "Btn_drawMesh";
    }
    return std::to_string(static_cast<int>(type));
}
