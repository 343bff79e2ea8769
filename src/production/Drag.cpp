#include "production/Drag.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_COMPONENT(Drag, FIELD(conditionText));

// The tile's behaviour follows in the next commits; these bodies only let callers link.
bool Drag::IsDropTarget(const std::string& n) { return n == "ItemsBox0" || n == "WaitProduction" || n == "addIco"; }
void Drag::Awake() {}
void Drag::Start() {}
void Drag::Update() {}
void Drag::DataInit(const RowData&, int, std::shared_ptr<GoodsUpAttribute>, int, int) {}
void Drag::UnLockUpdate() {}
void Drag::StartMakingRecipesReturn() {}
void Drag::OnPointerDown(const engine::PointerEventData&) {}
void Drag::OnPointerUp(const engine::PointerEventData&) {}
void Drag::OnBeginDrag(const engine::PointerEventData&) {}
void Drag::OnDrag(const engine::PointerEventData&) {}
void Drag::OnEndDrag(const engine::PointerEventData&) {}
