/*
 * Turns clicks on one row of a folder tree into callbacks and fills a model list shared through
 * the canvas. Start finds the child parts by name, saves the folded size and binds the folder
 * button; a click builds the folder's path and passes it to the folder callback with a reply
 * function, which ends in CreateBlueprints. The unfold flag is the state behind the row's size:
 * SwitchBtnListener flips it and SetSwitchList applies it. Folding applies it at once, while
 * unfolding first hands the scroll content to the switch callback.
 */
#include "devtools/ItemAction.h"

#include "devtools/CheckGravity.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "world/Model.h"

ENGINE_COMPONENT(ItemAction, FIELD(floderName), FIELD(parentFloderName));

namespace {

// Recurses through the whole subtree, because setting the layer on the root alone would leave the
// children on their old ones.
void SetLayerDeep(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& child : o.Children()) SetLayerDeep(*child, layer);
}

// Looks the part up afresh on each call and gives null without a canvas, so callers have to check
// the result.
engine::Transform* ModelListPart(const char* part) {
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    return canvas ? canvas->transform().Find(std::string("GeneralFloder/ItemView/Viewport/") + part) : nullptr;
}

}  // namespace

// A part that is not found leaves its reference empty, which is why the other methods test each
// one before use.
void ItemAction::FindParts() {
    if (engine::Transform* t = transform().Find("Btn_switch")) switchBtn = engine::Ref<engine::SceneObject>(&t->gameObject());
    if (engine::Transform* t = transform().Find("Btn_floder")) {
        floderBtn = engine::Ref<engine::Button>(t->gameObject().GetComponent<engine::Button>());
        floderText = engine::Ref<engine::Text>(t->gameObject().GetComponentInChildren<engine::Text>(true));
    }
    if (engine::Transform* t = transform().Find("BlueprintScroll"))
        blueprintScroll = engine::Ref<engine::SceneObject>(&t->gameObject());
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void ItemAction::Start() {
    FindParts();
    started_ = true;
    // The folded size has to be saved before SetSwitchList first resizes the row, since each later
    // size is computed from it.
    if (rectTransform) preferren = rectTransform->sizeDelta;
    if (blueprintScroll)
        if (auto* rect = blueprintScroll->GetComponent<engine::RectTransform>()) blueprintScrollOffset = rect->anchoredPosition;
    // The switch starts hidden; showing it is left to code outside this class.
    if (switchBtn) switchBtn->SetActive(false);
    // The listener holds a Ref instead of a bare pointer, so a click arriving after the row is
    // destroyed does nothing.
    if (floderBtn) floderBtn->onClick.AddListener([self = engine::Ref<ItemAction>(this)] {
        if (self) self->FloderBtnListener();
    });
    if (floderText) floderText->text = floderName;
}

// Drops the references only; the thumbnail objects stay in the model list.
void ItemAction::OnDestroy() { blueprintBtnList.clear(); }

void ItemAction::SetFloderName(const std::string& value) {
    floderName = value;
    // A name may be set before Start has run. The parts are then looked up early so that the label
    // shows it at once; Start writes the stored name again.
    if (!started_ && !floderText) FindParts();
    if (floderText) floderText->text = value;
}

engine::Text* ItemAction::SwitchText() const {
    return switchBtn ? switchBtn->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void ItemAction::SwitchBtnListener() {
    const bool wasUnfolded = unfold;
    unfold = !unfold;
    if (wasUnfolded) {
        // Any positive count gets past the early return in SetSwitchList; with unfold now false,
        // the row goes back to its folded size.
        SetSwitchList(1);
        return;
    }
    if (!btnSwitchCallback) return;
    engine::Transform* content = nullptr;
    if (blueprintScroll)
        if (auto* scroll = blueprintScroll->GetComponent<engine::ScrollRect>(); scroll && scroll->content)
            content = &scroll->content->transform();
    // The content is null when the row has no scroll view or the view has no content, so the
    // handler must allow for that.
    btnSwitchCallback(floderName, content);
}

void ItemAction::SetSwitchList(int floderCount) {
    engine::Text* switchText = SwitchText();
    // With no sub-folders only the sign changes; size and scroll view stay as they are, even
    // though unfold may be set.
    if (floderCount <= 0) {
        if (switchText) switchText->text = "-";
        return;
    }
    float h = 0;
    if (blueprintScroll)
        if (auto* rect = blueprintScroll->GetComponent<engine::RectTransform>()) h = rect->sizeDelta.y;
    auto* layout = GetComponent<engine::LayoutElement>();
    if (unfold) {
        // The unfolded height is the scroll view's plus the saved folded height, not the current
        // one, so repeated calls do not add up: 200 + 50 gives 250 each time.
        if (rectTransform) rectTransform->sizeDelta = {preferren.x, h + preferren.y};
        if (layout) layout->preferredHeight = h + preferren.y;
        if (switchText) switchText->text = "-";
    } else {
        if (rectTransform) rectTransform->sizeDelta = preferren;
        if (layout) layout->preferredHeight = preferren.y;
        if (switchText) switchText->text = "+";
    }
    if (blueprintScroll) blueprintScroll->SetActive(unfold);
    // Has to come after the resize, because the offsets are worked out from the row's new height.
    SetSwitchPosition();
}

void ItemAction::SetSwitchPosition() {
    auto* switchRect = switchBtn ? switchBtn->GetComponent<engine::RectTransform>() : nullptr;
    const float rowHeight = rectTransform ? rectTransform->sizeDelta.y : 0;
    // Half the height left over beside the switch: a row of 250 with a switch of 30 gives 110. The
    // label takes the same offset, and the scroll view adds its own starting offset to it.
    const float a = (rowHeight - (switchRect ? switchRect->sizeDelta.y : 0)) * 0.5f;
    if (switchRect) switchRect->anchoredPosition.y = a;
    if (floderText)
        if (auto* rect = floderText->GetComponent<engine::RectTransform>()) rect->anchoredPosition.y = a;
    if (blueprintScroll)
        if (auto* rect = blueprintScroll->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = a + blueprintScrollOffset.y;
}

void ItemAction::FloderBtnListener() {
    // The object's name marks a second-level row: folder "B" under parent "A" then asks for "A/B",
    // any other row for its bare folder name.
    const bool second = gameObject().Name().find("_Second") != std::string::npos;
    const std::string path = second ? parentFloderName + "/" + floderName : floderName;
    if (!btnFloderCallback) return;
    // The answer may come after the row is gone, so the reply checks its Ref before touching it.
    btnFloderCallback(path, [self = engine::Ref<ItemAction>(this)](const BlueprintList* list) {
        if (self) self->OnReceiveCreateBlueprintListener(list);
    });
}

void ItemAction::CreateBlueprints(const BlueprintList* blueprints) {
    // A null or empty list returns before the clearing below, so the thumbnails already shown
    // stay.
    if (!blueprints || blueprints->empty()) return;
    engine::Transform* content = ModelListPart("Content");
    engine::Transform* slotTemplate = ModelListPart("Item");
    if (!content || !slotTemplate) {
        engine::Log::Error("ItemAction: the model list has no \"ItemView/Viewport/Content\" or \"Item\"");
        return;
    }
    // The children are gathered first, so that destroying them cannot disturb the list being
    // walked.
    std::vector<engine::SceneObject*> old;
    for (const auto& child : content->gameObject().Children()) old.push_back(child.get());
    for (engine::SceneObject* o : old) engine::SceneObject::Destroy(o);
    blueprintBtnList.clear();
    for (const auto& ref : *blueprints) {
        engine::SceneObject* blueprint = ref.Get();
        if (!blueprint) continue;
        engine::SceneObject& copy = engine::SceneObject::Instantiate(*blueprint);
        copy.transform().SetLocalRotation({});
        // StartScale must be taken here, before the copy is shrunk to a third for its thumbnail.
        copy.GetOrAddComponent<Model>().StartScale = copy.transform().LocalScale();
        copy.GetOrAddComponent<engine::MeshCollider>().convex = true;
        copy.GetOrAddComponent<CheckGravity>();
        SetLayerDeep(copy, 5);
        engine::SceneObject& slot = engine::SceneObject::Instantiate(slotTemplate->gameObject(), content);
        slot.transform().SetLocalScale({1, 1, 1});
        slot.SetActive(true);
        copy.transform().SetParent(&slot.transform(), false);
        // The tilt starts from the rotation cleared above, so thumbnails face the same way
        // whatever rotation their template had.
        copy.transform().Rotate({60, 180, 0});
        copy.transform().SetLocalPosition({0, 0, 0});
        copy.transform().SetLocalScale(copy.transform().LocalScale() * (1.f / 3));
        blueprintBtnList.emplace_back(&copy);
    }
}

void ItemAction::SetModelPositionList(engine::Transform& trans) {
    // Without a last thumbnail, or when it has been destroyed, the transform is left where it is.
    if (blueprintBtnList.empty() || !blueprintBtnList.back()) return;
    const engine::Vector3 last = blueprintBtnList.back()->transform().LocalPosition();
    // One step to the right of the last thumbnail: from x = 0 the new one goes to x = 1.7, with y
    // and z kept.
    trans.SetLocalPosition({last.x + 1.7f, last.y, last.z});
}

// Uses the same callback as the switch, but with null content, so the handler can be called
// without a place for sub-rows.
void ItemAction::BlueprintBtnListener(const std::string& name) {
    if (btnSwitchCallback) btnSwitchCallback(name, nullptr);
}
