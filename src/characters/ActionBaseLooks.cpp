// Looks, props, effects, bubbles and animations of a person.
#include <algorithm>
#include <memory>

#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "characters/Commonmethod.h"
#include "characters/CompanyType.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetManager.h"

namespace {

using Brindle::Asset::AssetManager;

// Dresses a person and shows what its current step needs: body material, head, shadow, props,
// effect, bubbles and animation. Objects taken from the pool or newly made are held through the
// handles in npcGameComponent, and replaced heads, props, effects and bubbles go back to the pool.
// The step methods read their cells from the row, and animation names pass through the virtual
// SwitAnimState, which does nothing in this class itself. Bubbles run apart from the steps:
// AddBubbleList appends an entry, Bubble starts the front one, and PlayBubble times it and removes
// it.
constexpr char kBodyMesh[] = "Mesh";
constexpr char kBubbleParent[] = "bubbleparent";
constexpr char kBubblePicture[] = "QW1_qipao002/QW1_qipao009";
constexpr char kSleep[] = "shuijiao";
constexpr char kStand[] = "zhanli";
constexpr char kSleepAdult[] = "EFF_shuijiao_daren";
constexpr char kSleepChild[] = "EFF_shuijiao_xiaohai";

int Water() { return engine::Layers::NameToLayer(Define::LayerName::water); }

// Recurses through the children, so parts nested at any depth get the layer too; a plain SetLayer
// call is used where only the object itself is to change.
void SetLayerAll(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (int i = 0; i < o.transform().ChildCount(); ++i) SetLayerAll(o.transform().GetChild(i)->gameObject(), layer);
}

// A pooled copy of the template, or a new instance of it when its pool has none.
engine::SceneObject* Take(const std::string& name) {
    // The pool is asked by bare name, while a new instance is made from the UI path. The result
    // can be null, so callers must check it before use.
    if (engine::SceneObject* pooled = ObjectPoolManager::Instance().GetObject(name)) return pooled;
    return AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(name));
}

// A handle whose object is already gone reads as null, so only a live object reaches the pool. The
// slot is emptied in both cases, which keeps the same object from being recycled twice through it.
void GiveBack(engine::Ref<engine::SceneObject>& slot) {
    if (engine::SceneObject* o = slot.Get()) ObjectPoolManager::Instance().Recycle(o);
    slot = nullptr;
}

// Position and rotation are reset relative to the parent, but the scale is not set here; a caller
// that needs a certain size has to set it itself.
void PlaceUnder(engine::SceneObject& o, engine::Transform& parent) {
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition({});
    o.transform().SetLocalRotation(engine::Quaternion{});
}

// Gives null for a missing body, a missing child or a child without a renderer, so callers need to
// check only the result.
engine::Renderer* MeshRenderer(engine::SceneObject* body) {
    engine::Transform* mesh = body ? body->transform().Find(kBodyMesh) : nullptr;
    return mesh ? mesh->gameObject().GetComponent<engine::Renderer>() : nullptr;
}

std::shared_ptr<engine::Material> LoadMaterial(const std::string& name) {
    return AssetManager::Instance().LoadAsset<engine::Material>(GameConfigs::GetMaterialPath(name));
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A step that names no animation (a leave step, a prop without its own) keeps the one playing.
void FadeTo(engine::Animator& animator, const std::string& state) {
    if (state.empty()) return;
    animator.CrossFade(state, 0, -1, 0);
}

// Makes the effect the character's, at its root, restarted.
void AttachEffect(ActionBase& owner, engine::SceneObject& effect) {
    // This overwrites the handle without recycling what it held, so the caller must have given
    // back the previous effect first; both callers do.
    owner.npcGameComponent.EffTran = effect;
    effect.SetActive(true);
    PlaceUnder(effect, owner.transform());
    Commonmethod::GetInstance().RestartEff(&effect.transform());
}

}  // namespace

// ---- Looks ----

void ActionBase::InitBaseBody() {
    // The first look is recorded only once. Later calls leave it alone, so a costume put on
    // afterwards does not replace the look that ChangeBodyModel returns to.
    if (!npcData.BaseBody.empty()) return;
    engine::Renderer* renderer = MeshRenderer(npcGameComponent.MoveTranBody.Get());
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    // Cuts the name at its first space, so "body_01 (Instance)" is kept as "body_01", the form
    // LoadMaterial needs. A name without a space is kept whole.
    npcData.BaseBody = material->name.substr(0, material->name.find(' '));
}

void ActionBase::InitBaseHead() {
    if (!npcData.BaseHead.empty()) return;
    engine::SceneObject* head = npcGameComponent.MoveTranHead.Get();
    if (!head) return;
    // Cuts at the first bracket rather than at a space: "head_02(Clone)" becomes "head_02", and a
    // name without a bracket stays as it is.
    npcData.BaseHead = head->Name().substr(0, head->Name().find('('));
}

// Changes the look by swapping the material on the body's mesh child; the body object itself
// stays, unlike the head, which is replaced as a whole.
void ActionBase::ChangeBodyModel(const std::string& bodyStr) {
    if (bodyStr.empty()) return;
    engine::SceneObject* body = npcGameComponent.MoveTranBody.Get();
    if (!body) {
        engine::Log::Error("Error! MoveTranBody is null");
        InitBaseBody();
        return;
    }
    engine::Renderer* renderer = MeshRenderer(body);
    if (!renderer) {
        engine::Log::Error("Error! body has no Mesh renderer: " + body->Name());
        return;
    }
    // True when the requested name is to be used: during a special stage, or while no first look
    // has been recorded yet.
    const bool costume = npcGameState.IsSpecialStage || npcData.BaseBody.empty();
    if (costume) {
        std::shared_ptr<engine::Material> current = renderer->material();
        // A renderer's own material carries the " (Instance)" suffix, so asking for "body_01"
        // while "body_01 (Instance)" is worn means there is nothing to load.
        if (current && current->name == bodyStr + " (Instance)") {
            InitBaseBody();
            return;
        }
    }
    // Outside a special stage the first look always comes back, whatever was asked for.
    const std::string name = costume ? bodyStr : npcData.BaseBody;
    std::shared_ptr<engine::Material> material = LoadMaterial(name);
    if (!material) {
        engine::Log::Error("Error! ob is null bodyStr is: " + name + "___" + GameConfigs::GetMaterialPath(name));
        return;
    }
    // Reached only after a successful load, so a failed one leaves the old material on the body.
    renderer->SetSharedMaterial(std::move(material));
    if (costume) body->SetLayer(Water());
    else SetLayerAll(*body, Water());
    // Matters when no first look was recorded before: the material just set then becomes it.
    // Otherwise the call changes nothing.
    InitBaseBody();
}

void ActionBase::ChangeHeadModel(const std::string& headStr) {
    if (headStr.empty()) return;
    // The old head is returned before the new one is taken, so asking for the same name may be
    // served from the pool. If no new head can be had, the person is left without one and
    // MoveTranHead stays empty.
    GiveBack(npcGameComponent.MoveTranHead);
    // The cached animator belonged to the old head. Once it is emptied, SetHeadAnimation searches
    // the new head if no animator is stored below.
    npcGameComponent.headanimator = nullptr;
    // Same rule as for the body: the recorded first head wins over the requested one, except in a
    // special stage or before any head is recorded.
    const std::string name = npcData.BaseHead.empty() || npcGameState.IsSpecialStage ? headStr : npcData.BaseHead;
    engine::SceneObject* head = Take(name);
    if (!head) {
        engine::Log::Error("Error! ob is null, path is " + GameConfigs::GetUIPath(name));
        return;
    }
    if (auto* animator = head->GetComponent<engine::Animator>()) {
        animator->speed = Define::ANIMATOR_SPEED;
        npcGameComponent.headanimator = animator;
    }
    SetLayerAll(*head, Water());
    PlaceUnder(*head, transform());
    // The handle has to be set before InitBaseHead, which reads the name from it.
    npcGameComponent.MoveTranHead = head;
    InitBaseHead();
}

void ActionBase::InitShadowTran() {
    // A person has one shadow, and a live handle means it is already there, so repeated calls are
    // harmless.
    if (npcGameComponent.ShadowTran) return;
    engine::SceneObject* shadow = Take(Define::shadowName);
    if (!shadow) {
        engine::Log::Error("Error! obj is null, path is " + GameConfigs::GetUIPath(Define::shadowName));
        return;
    }
    shadow->transform().SetParent(&transform(), false);
    shadow->transform().SetLocalPosition({});
    shadow->transform().SetLocalScale({2, 2, 2});
    npcGameComponent.ShadowTran = shadow;
}

// ---- Props and animation ----

void ActionBase::SetItemProp(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    // The previous step's props go back before the new cell is read, so a row with an empty
    // prop_id leaves the person without props.
    for (auto& item : npcGameComponent.curItemList) GiveBack(item);
    npcGameComponent.curItemList.clear();
    npcGameComponent.itemAnimatorList.clear();

    const std::string cell = excelhelper->GetValue(rowData, "prop_id");
    if (cell.empty()) return;
    std::vector<std::string> ids;
    // A single id is taken without looking at age or sex. Only a list is filtered: of "12#15", a
    // person whom just 15 fits gets 15 alone, while an id without a row stays in the list to be
    // reported.
    if (cell.find('#') == std::string::npos) {
        ids.push_back(cell);
    } else {
        for (const std::string& id : ExtensionString::ToStrArray2(cell, '#')) {
            const RowData* prop = AIActionTable::GetPropRow(id);
            // A missing row is kept, so that it is reported below.
            if (!prop || AIActionTable::Fits(excelhelper->GetValue(prop, "age"), excelhelper->GetValue(prop, "sex"),
                                             npcProperty.CurNpcAge, npcProperty.CurNpcSex))
                ids.push_back(id);
        }
    }
    // Props are attached one by one, and a missing row or model ends the loop; those attached
    // before it stay on the person.
    for (const std::string& id : ids) {
        const RowData* prop = AIActionTable::GetPropRow(id);
        if (!prop) {
            engine::Log::Error("Error! curPropRowData is null");
            return;
        }
        const std::string model = excelhelper->GetValue(prop, "model_name");
        engine::SceneObject* item = Take(model);
        if (!item) {
            engine::Log::Error("Error! ob is null, path is " + GameConfigs::GetUIPath(model));
            return;
        }
        PlaceUnder(*item, transform());
        item->transform().SetLocalEulerAngles({});
        item->SetLayer(Water());
        // The prop must be in the list before SetAnimation runs, because SetItemAnimation plays on
        // the props found in that list.
        npcGameComponent.curItemList.push_back(item);
        SetAnimation(rowData, AnimParentType::Item);
    }
}

// Starts from the row's animate_name. When prop_id is a list, the first prop that fits the person
// may replace it with its own, and this holds for the person's animation as well as for the
// props'.
void ActionBase::SetAnimation(const RowData* rowData, AnimParentType parentType) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    const std::string props = excelhelper->GetValue(rowData, "prop_id");
    if (parentType == AnimParentType::Item && props.empty()) return;
    std::string animName = excelhelper->GetValue(rowData, "animate_name");
    if (props.find('#') != std::string::npos) {
        const RowData* chosen = nullptr;
        for (const std::string& id : ExtensionString::ToStrArray2(props, '#')) {
            const RowData* prop = AIActionTable::GetPropRow(id);
            if (prop && AIActionTable::Fits(excelhelper->GetValue(prop, "age"), excelhelper->GetValue(prop, "sex"),
                                            npcProperty.CurNpcAge, npcProperty.CurNpcSex)) {
                // The order in the cell decides: if both ids of "12#15" fit, 12 is chosen and 15
                // is not looked at.
                chosen = prop;
                break;
            }
        }
        // With no fitting prop nothing is played, not even the row's own animation, and the one
        // running goes on.
        if (!chosen) {
            engine::Log::Error("Error! nextPropID is null");
            return;
        }
        // An empty cell in the prop row keeps the row's animation. A single prop never gets here,
        // so its own animate_name is not read.
        if (std::string own = excelhelper->GetValue(chosen, "animate_name"); !own.empty()) animName = std::move(own);
    }
    SwitAnimState(animName, parentType);
}

// Hands a state name to the parts that play it. Both cases return, so the error below is reached
// only by a value outside the enumeration.
void ActionBase::SetAnimAte(const std::string& animName, AnimParentType animParentType) {
    switch (animParentType) {
        case AnimParentType::Item: SetItemAnimation(animName); return;
        case AnimParentType::NPC:
            SetBodyAnimation(animName);
            SetHeadAnimation(animName);
            return;
    }
    engine::Log::Error("Set Anim Failed!");
}

void ActionBase::SetBodyAnimation(const std::string& aName) {
    // Looked up on first use and then kept; a handle that has gone empty is looked up again.
    if (!npcGameComponent.animator) npcGameComponent.animator = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* animator = npcGameComponent.animator.Get()) FadeTo(*animator, aName);
}

void ActionBase::SetHeadAnimation(const std::string& aName) {
    engine::SceneObject* head = npcGameComponent.MoveTranHead.Get();
    if (!head) return;
    // The head can be exchanged during play, so its animator is searched on the present head
    // whenever the cached handle is empty.
    if (!npcGameComponent.headanimator) npcGameComponent.headanimator = head->GetComponent<engine::Animator>();
    if (engine::Animator* animator = npcGameComponent.headanimator.Get()) FadeTo(*animator, aName);
}

void ActionBase::SetItemAnimation(const std::string& aName) {
    // The list holds the animators of this animation only: every prop attached replays the
    // animation on all props so far, which would otherwise list the first ones again and again.
    npcGameComponent.itemAnimatorList.clear();
    for (const auto& item : npcGameComponent.curItemList) {
        engine::SceneObject* prop = item.Get();
        engine::Animator* animator = prop ? prop->GetComponent<engine::Animator>() : nullptr;
        if (!animator) continue;
        // SetItemProp attaches props without setting a speed, so it is set here before the state
        // starts.
        animator->speed = Define::ANIMATOR_SPEED;
        FadeTo(*animator, aName);
        npcGameComponent.itemAnimatorList.push_back(animator);
    }
}

void ActionBase::ReduceNPCStandStage() {
    SwitAnimState(kStand, AnimParentType::NPC);
    SwitAnimState(kStand, AnimParentType::Item);
}

void ActionBase::ReduceNPCStandStageByCompany() {
    // Only a leader with members passes, and only while the group is in its startCompany stage;
    // anyone else leaves the others' animations alone.
    if (!npcGameState.IsLeader || npcData.memberList.empty() || npcGameState.CurCompanyType != CompanyType::startCompany)
        return;
    // Walks a copy, because the members' calls are virtual and could change the leader's list
    // during the loop.
    const auto members = npcData.memberList;
    for (const auto& member : members)
        if (ActionBase* m = member.Get()) m->ReduceNPCStandStage();
}

void ActionBase::SetUIWindowManagerAnimation(const std::string& animationName) {
    SwitAnimState(animationName, AnimParentType::NPC);
}

// ---- Effects ----

void ActionBase::SetEff(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    std::string name = excelhelper->GetValue(rowData, "effect_name");
    // Done before the empty check, so a row without an effect also removes the one from the step
    // before.
    GiveBack(npcGameComponent.EffTran);
    if (name.empty()) return;
    // For a sleeping row the cell only says that there is an effect: adults and children get their
    // own one, and other ages keep the name from the cell.
    if (excelhelper->GetValue(rowData, "animate_name") == kSleep) {
        if (npcProperty.CurNpcAge == Define::NPCAge::adult) name = kSleepAdult;
        else if (npcProperty.CurNpcAge == Define::NPCAge::child) name = kSleepChild;
    }
    // A pooled copy is attached at once, within this call; otherwise the effect appears only when
    // the load below has finished.
    if (engine::SceneObject* pooled = ObjectPoolManager::Instance().GetObject(name)) {
        AttachEffect(*this, *pooled);
        return;
    }
    const std::string path = GameConfigs::GetUIPath(name);
    // The load may land after the character has left: the handle then reads empty.
    engine::Ref<ActionBase> self(this);
    AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
        path, [self, name, path](std::shared_ptr<engine::DocumentAsset> doc) {
            ActionBase* owner = self.Get();
            if (!owner) return;
            // An instance is made only from a document that loaded, is still alive and is a
            // template; anything else ends in the error below.
            engine::SceneObject* made = doc && doc->IsAlive() && doc->IsTemplate() ? doc->Instantiate() : nullptr;
            if (!made) {
                engine::Log::Error("obj is null,effectName is:" + name + "    GameConfigs.GetUIPath(effectName) is:" + path);
                return;
            }
            // A later step may have attached another effect meanwhile; it is not left behind.
            GiveBack(owner->npcGameComponent.EffTran);
            AttachEffect(*owner, *made);
        });
}

// ---- Bubbles ----

void ActionBase::SetBubbleStage(const RowData* rowData) {
    if (!rowData) {
        engine::Log::Error("Error! rowData is null");
        return;
    }
    const std::string name = excelhelper->GetValue(rowData, "bubble_name");
    if (name.empty()) return;
    // The order is fixed: CreateBubble reads the first element as the picture, and Bubble reads
    // the second as the seconds.
    AddBubbleList({name, excelhelper->GetValue(rowData, "bubble_time")});
}

void ActionBase::SetBubbleStage(const std::string& bubbleName, const std::string& bubbleStayTime) {
    AddBubbleList({bubbleName, bubbleStayTime});
}

void ActionBase::AddBubbleList(const std::vector<std::string>& bubble) { npcData.BubbleList.push_back(bubble); }

void ActionBase::Bubble() {
    // The playing entry stays at the front of the list until its time is over, so the flag, not
    // the list, tells whether a bubble is running.
    if (npcData.BubbleList.empty() || npcGameState.IsPlayBubble) return;
    npcGameState.IsPlayBubble = true;
    const std::vector<std::string> entry = npcData.BubbleList.front();
    // An entry without a time gets 0 and is therefore ended by the PlayBubble call below, in the
    // same frame.
    npcData.BubbleEndTime = entry.size() > 1 ? ExtensionString::ToFloat(entry[1]) : 0;
    CreateBubble(entry);
    PlayBubble();
}

void ActionBase::PlayBubble() {
    // Bubble() runs this at once and the frame's own call follows: the clock counts a frame once.
    const long frame = engine::Time::FrameCount();
    if (npcGameState.IsPlayBubble && bubbleClockFrame_ != frame) {
        bubbleClockFrame_ = frame;
        npcData.CurBubbleTime += engine::Time::DeltaTime();
    }
    // The starting frame counts as well: with a time of "2" and frames of 0.5 s, the sum reaches
    // 2.0 in the fourth frame. The entry is then removed and both times are zeroed, ready for the
    // next one.
    if (npcGameState.IsPlayBubble && npcData.CurBubbleTime >= npcData.BubbleEndTime) {
        if (!npcData.BubbleList.empty()) npcData.BubbleList.erase(npcData.BubbleList.begin());
        DestroyBubble();
        npcGameState.IsPlayBubble = false;
        npcData.CurBubbleTime = 0;
        npcData.BubbleEndTime = 0;
    }
    // The carrier is a child of the person and would turn with it, so its world rotation is set
    // again on every call, also between bubbles.
    if (engine::SceneObject* carrier = npcGameComponent.BubbleParent.Get())
        carrier->transform().SetEulerAngles({0, 225, 0});
}

void ActionBase::CreateBubble(const std::vector<std::string>& bubbleList) {
    const std::string name = bubbleList.empty() ? "" : bubbleList.front();
    // The name must stand in one of the two lists, and the mood list is asked first. If creation
    // fails here or below, Bubble has already set its flag, so the entry still uses up its time
    // before the next one starts.
    const bool mood = Contains(Define::MoodList, name);
    if (!mood && !Contains(Define::BubbleList, name)) {
        engine::Log::Error("Error! not found bubble By List");
        return;
    }
    const std::string frameName = mood ? Define::moodFrameStr : Define::bubbleFrameStr;
    engine::SceneObject* frame = Take(frameName);
    if (!frame) {
        engine::Log::Error("Error! ob is null, path is " + GameConfigs::GetUIPath(frameName));
        return;
    }
    // The carrier is made with the first bubble and kept; DestroyBubble returns only the frame.
    if (!npcGameComponent.BubbleParent) {
        auto& carrier = engine::SceneObject::Create(kBubbleParent, &transform());
        carrier.transform().SetLocalPosition({});
        npcGameComponent.BubbleParent = carrier;
    }
    engine::Transform& carrier = npcGameComponent.BubbleParent->transform();
    if (mood) {
        frame->transform().SetParent(&carrier, true);
        frame->transform().SetLocalPosition({0, frame->transform().Position().y + Define::offsetUp, 0});
    } else {
        frame->transform().SetParent(&carrier, false);
        frame->transform().SetLocalPosition({0, Define::offsetUp, 0});
    }
    frame->transform().SetLocalRotation(engine::Quaternion{});
    frame->transform().SetLocalEulerAngles({});
    frame->SetLayer(Water());
    // Stored before the picture is loaded, so DestroyBubble can return the frame even when the
    // picture fails.
    npcGameComponent.bubbleTran = frame;

    const std::string path = GameConfigs::GetMaterialPath(name);
    std::shared_ptr<engine::Material> picture = LoadMaterial(name);
    if (!picture) {
        engine::Log::Error("Error! mat is null, path is " + path);
        return;
    }
    const engine::Material copy = *picture;
    engine::Transform* holder = mood ? &frame->transform() : frame->transform().Find(kBubblePicture);
    engine::Renderer* renderer = holder ? holder->gameObject().GetComponent<engine::Renderer>() : nullptr;
    // A mood frame shows its picture in the first material of the frame itself, the other frame in
    // the second material of a nested child.
    const size_t slot = mood ? 0 : 1;
    std::vector<std::shared_ptr<engine::Material>> own;
    if (renderer) own = renderer->materials();
    // The list stays empty when the child or its renderer is missing, so this one check covers
    // those cases as well as a missing slot.
    if (own.size() <= slot || !own[slot]) {
        engine::Log::Error("Error! bubble has no picture slot: " + frameName);
        return;
    }
    // Only the properties are written into the frame's material; the renderer keeps its list of
    // materials, so the other slots stay as they are.
    own[slot]->CopyPropertiesFrom(copy);
}

void ActionBase::DestroyBubble() {
    engine::SceneObject* shown = npcGameComponent.bubbleTran.Get();
    if (!shown) return;
    // The lift given in CreateBubble is taken off before the frame goes back to the pool.
    shown->transform().SetLocalPosition({});
    ObjectPoolManager::Instance().Recycle(shown);
    npcGameComponent.bubbleTran = nullptr;
}
