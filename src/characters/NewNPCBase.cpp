/*
 * Gives a character its base look when it enters and announces when it leaves. Entrance runs Init,
 * which sets up the action base, then the model, then the shadow. The model comes from a random
 * role row that matches the kind, sex and age held in npcProperty, so those must be filled in
 * beforehand.
 */
#include "characters/NewNPCBase.h"

#include <vector>

#include "core/Define.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

constexpr char kRoleTable[] = "HotelAIRole";

}  // namespace

// Residents and tourists share one code. A kind without a look gives null, which InitNPCModel
// treats like a search that found no rows.
const char* NewNPCBase::LookCode(NewNPCType kind) {
    using Code = Define::CustomModelType;
    switch (kind) {
        case NewNPCType::manager: return Code::manager;
        case NewNPCType::buildmanager: return Code::buildmanager;
        case NewNPCType::advertisingmanager: return Code::advertisingmanager;
        case NewNPCType::earningsmanager: return Code::earningsmanager;
        case NewNPCType::resident:
        case NewNPCType::tourist: return Code::normalcustom;
        case NewNPCType::cleaner: return Code::cleaner;
        case NewNPCType::sales: return Code::sales;
        case NewNPCType::waiter: return Code::waiter;
        case NewNPCType::chef: return Code::chef;
        case NewNPCType::bartender: return Code::bartender;
        case NewNPCType::skicoach: return Code::skicoach;
        case NewNPCType::sponsor: return Code::sponsor;
        case NewNPCType::vip: return Code::vip;
        case NewNPCType::swimcoach: return Code::swimcoach;
        case NewNPCType::divecoach: return Code::divecoach;
        case NewNPCType::surfcoach: return Code::surfcoach;
        case NewNPCType::none: return nullptr;
    }
    return nullptr;
}

void NewNPCBase::Init() {
    ActionBase::Init();
    InitNPCModel();
    InitShadow();
}

// The arguments are ignored; what counts is the state already stored in the character.
void NewNPCBase::Entrance(NewNPCType, const RowData*, const std::string&, const std::string&) { Init(); }

void NewNPCBase::LeaveScene() {
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LeaveSceneEvent, {npcProperty.NewID});
}

void NewNPCBase::InitNPCModel() {
    const NewNPCType kind = npcProperty.NewNpcType;
    std::vector<const RowData*> rows;
    // Exact text: a row for any sex or age ("2") serves costumes, not the base look.
    if (const char* code = LookCode(kind))
        rows = excelhelper->GetRowList(kRoleTable, std::vector<std::string>{"model_ident", code, "sex",
                                                                            npcProperty.CurNpcSex, "age",
                                                                            npcProperty.CurNpcAge});
    // Leaving here keeps the head and body names as they were and changes no model.
    if (rows.empty()) {
        engine::Log::Error(std::string("Error! rows is null NewNPCType:") + NewNPCTypeName(kind));
        return;
    }
    // The upper bound has to be exclusive: with three rows the index may be 0, 1 or 2.
    const RowData* row = rows[engine::Random::Range(0, static_cast<int>(rows.size()))];
    // A name that is already set wins over the row, so a preset head can be paired with a drawn
    // body. Once both are filled, running this again keeps the same look, whichever row is drawn.
    if (baseHeadStr.empty()) baseHeadStr = excelhelper->GetValue(row, "role_head");
    if (baseBodyStr.empty()) baseBodyStr = excelhelper->GetValue(row, "role_pic");
    ChangeHeadModel(baseHeadStr);
    ChangeBodyModel(baseBodyStr);
}
