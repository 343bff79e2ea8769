#include "characters/NewNPCBase.h"

// Placeholders until the body layer lands.
void NewNPCBase::Init() { ActionBase::Init(); }
void NewNPCBase::Entrance(NewNPCType, const RowData*, const std::string&, const std::string&) { Init(); }
void NewNPCBase::LeaveScene() {}
void NewNPCBase::InitNPCModel() {}
