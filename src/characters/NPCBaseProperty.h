#pragma once
// Who a character is; owned by its behaviour component.
#include <string>

#include "characters/NewNPCType.h"

class NPCBaseProperty {
public:
    int NewID = 0;           // id in the population manager's registry
    std::string CurNpcAge;   // "0" child, "1" adult
    std::string CurNpcSex;   // "0" girl, "1" boy
    NewNPCType NewNpcType = NewNPCType::none;
};
