/*
 * Builds the rows of a folder browser by copying a template, gives each its folder name and the
 * panel's handlers, and keeps the copies in two lists so a later call can destroy them. Top-level
 * rows go under the panel's own content, sub-folder rows under a parent the caller passes. The
 * handlers should be set before rows are made, because they are handed over at that point.
 */
#include "devtools/UIGeneralFloder.h"

#include "devtools/ItemAction.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "world/DataManager.h"

ENGINE_COMPONENT(UIGeneralFloder, FIELD(item01Blueprint));

void UIGeneralFloder::Awake() {
    if (engine::Transform* content = transform().Find("Viewport/Content"))
        topListParent = engine::Ref<engine::SceneObject>(&content->gameObject());
}

void UIGeneralFloder::Start() {
    // A template from the store takes precedence over the one set in the scene, which stays in use
    // when the store has none.
    if (engine::SceneObject* stored = RowTemplate()) item01Blueprint = engine::Ref<engine::SceneObject>(stored);
}

// The store's row template, made once into a hidden object of the panel; nullptr when the
// store holds none.
engine::SceneObject* UIGeneralFloder::RowTemplate() {
    // Later calls return the same instance, so the holder is not created again.
    if (storedTemplate_) return storedTemplate_.Get();
    auto& store = DataManager::Instance().ConfigurationBlueprints;
    auto it = store.find("item_01");
    if (it == store.end()) return nullptr;
    auto doc = std::dynamic_pointer_cast<engine::DocumentAsset>(it->second);
    if (!doc) return nullptr;
    auto& holder = engine::SceneObject::Create("RowTemplates", &transform());
    // The holder is inactive before the template is made under it, so the template does not show
    // in the panel.
    holder.SetActive(false);
    engine::SceneObject* row = doc->Instantiate(&holder.transform());
    if (!row) return nullptr;
    // The name matters because the rows build theirs from it, adding "_First" or "_Second".
    row->SetName(doc->RootName());
    storedTemplate_ = engine::Ref<engine::SceneObject>(row);
    return row;
}

void UIGeneralFloder::SetCreateTopFloder(const std::vector<std::string>& topFloders) {
    // Replaces the whole top level: the old rows are destroyed first, and an empty list leaves
    // none.
    for (const auto& row : firstRows_)
        if (row) engine::SceneObject::Destroy(row.Get());
    firstRows_.clear();
    for (const std::string& name : topFloders) CreateTopList(name);
}

void UIGeneralFloder::SetCreateTopFloder(const std::vector<std::string>& topFloders, engine::Transform* tParent) {
    if (!tParent) {
        engine::Log::Error("UIGeneralFloder: no parent for the sub-folder rows");
        return;
    }
    // An empty list keeps the sub-folder rows already made; a filled one replaces them, whichever
    // parent they were under.
    if (!topFloders.empty()) {
        for (const auto& row : topFloderList)
            if (row) engine::SceneObject::Destroy(row.Get());
        topFloderList.clear();
    }
    std::string parentFloder;
    // Climbs from the parent to the root and tells each folder row on the way how many sub-folders
    // there are. The name is overwritten at each row found, so the outermost one stays: under row
    // "b" inside row "a", the result is "a".
    for (engine::Transform* t = tParent; t; t = t->Parent())
        if (auto* row = t->gameObject().GetComponent<ItemAction>()) {
            row->SetSwitchList(static_cast<int>(topFloders.size()));
            parentFloder = row->floderName;
        }
    for (const std::string& name : topFloders) CreateTopList(name, tParent, parentFloder);
}

void UIGeneralFloder::CreateTopList(const std::string& floderName, engine::Transform* tParent,
                                    const std::string& parentFloder) {
    engine::SceneObject* blueprint = item01Blueprint.Get();
    if (!blueprint || !tParent) {
        engine::Log::Error("UIGeneralFloder: no folder row template");
        return;
    }
    engine::SceneObject& row = engine::SceneObject::Instantiate(*blueprint, tParent);
    row.transform().SetLocalRotation({});
    // Takes the template's own local position.
    row.transform().SetLocalPosition(blueprint->transform().LocalPosition());
    row.SetName(blueprint->Name() + "_Second");
    row.SetActive(true);
    ItemAction& action = row.GetOrAddComponent<ItemAction>();
    action.SetFloderName(floderName);
    action.SetParentFloderName(parentFloder);
    action.SetSwitchBtnCallback(receiveSwitchItemBtnCallback);
    action.SetFloderBtnCallback(receiveFloderItemBtnCallback);
    topFloderList.emplace_back(&row);
}

void UIGeneralFloder::CreateTopList(const std::string& floderName) {
    // Falls back to the store when no template is set yet, as when rows are requested before Start
    // has run.
    engine::SceneObject* blueprint = item01Blueprint ? item01Blueprint.Get() : RowTemplate();
    if (!blueprint || !topListParent) {
        engine::Log::Error("UIGeneralFloder: no folder row template or no \"Viewport/Content\"");
        return;
    }
    engine::SceneObject& row = engine::SceneObject::Instantiate(*blueprint, &topListParent->transform());
    row.SetName(blueprint->Name() + "_First");
    row.SetActive(true);
    ItemAction& action = row.GetOrAddComponent<ItemAction>();
    action.SetFloderName(floderName);
    action.SetSwitchBtnCallback(receiveSwitchItemBtnCallback);
    action.SetFloderBtnCallback(receiveFloderItemBtnCallback);
    firstRows_.emplace_back(&row);
}
