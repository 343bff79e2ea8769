#pragma once
// The body layer of a person: its kind, its base look from "HotelAIRole", its shadow, and the
// entrance and leaving the population manager and the step machine use.
#include <string>

#include "characters/ActionBase.h"
#include "characters/NewNPCType.h"

class NewNPCBase : public ActionBase {
public:
    void SetCurNpcType(NewNPCType nnt) { curNpcType = nnt; }
    NewNPCType GetCurCustomType() const { return curNpcType; }

    // The base's set-up, then the look and the shadow.
    void Init() override;
    // Starts a new character; the step machine's form also starts its first row.
    virtual void Entrance(NewNPCType customType, const RowData* actionRowData, const std::string& sex,
                          const std::string& age);
    // Fires "Msg_LeaveSceneEvent" [NewID].
    virtual void LeaveScene();
    virtual void IsEnterSkiCableCar(const RowData* rowData) { (void)rowData; }

    void InitNPCModel();
    void InitShadow() { InitShadowTran(); }
    // The "model_ident" code of the looks of a kind; nullptr for a kind without looks.
    static const char* LookCode(NewNPCType kind);

    NewNPCType curNpcType = NewNPCType::manager;
    std::string baseHeadStr;
    std::string baseBodyStr;
};
