/*
 * Keeps a column of task rows in step with add and remove calls. Start finds the content and the
 * row template and records the sizes and position that the layout is computed from, so it has to
 * run before the first AddItem. AddItem clones the template below the last row, RemoveItem closes
 * the gap a row leaves, and both then refit the content. A row's place in the map's order is its
 * slot on screen.
 */
#include "tasks/UITaskPanel.h"

#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"
#include "tasks/UITaskItem.h"

ENGINE_COMPONENT(UITaskPanel);

void UITaskPanel::Start() {
    // As the launcher sets it: no cache sweep while the list's rows load.
    Brindle::Asset::AssetManager::Instance().InitMode(GameConfigs::LoadAssetMode, -120, 100);
    engine::Transform* contentTf = transform().Find("Image/Content");
    content = engine::Ref<engine::RectTransform>(contentTf ? contentTf->gameObject().GetComponent<engine::RectTransform>() : nullptr);
    engine::Transform* itemTf = contentTf ? contentTf->Find("Item") : nullptr;
    item = engine::Ref<UITaskItem>(itemTf ? itemTf->gameObject().GetComponent<UITaskItem>() : nullptr);
    if (!content || !item) {
        engine::Log::Error("UITaskPanel: no content \"Image/Content\" with a row \"Item\"; no rows can be shown");
        return;
    }
    contentSize = content->sizeDelta;
    if (auto* rt = item->GetComponent<engine::RectTransform>()) itemHeight = rt->LocalRect().height;
    itemLocalPos = item->transform().LocalPosition();
}

void UITaskPanel::AddItem(const std::any&, const TaskEventArgs& e) {
    UITaskItem* original = item.Get();
    engine::RectTransform* list = content.Get();
    if (!original || !list) {
        engine::Log::Error("UITaskPanel: no row template; the task " + e.taskID + " is not shown");
        return;
    }
    if (dictionary.contains(e.taskID)) {
        engine::Log::Warning("UITaskPanel: the task " + e.taskID + " is shown already");
        return;
    }
    // Taken before the insertion, so it is the new row's index: with two rows of height 100 shown,
    // the third lands 200 below the template.
    const float rows = static_cast<float>(dictionary.size());
    engine::SceneObject& copy = engine::SceneObject::Instantiate(original->gameObject(), &list->transform());
    copy.SetActive(true);
    copy.transform().SetLocalPosition({itemLocalPos.x, itemLocalPos.y - itemHeight * rows, 0});
    UITaskItem* row = copy.GetComponent<UITaskItem>();
    dictionary[e.taskID] = engine::Ref<UITaskItem>(row);
    if (row) row->Init(e);
    FitContent();
}

void UITaskPanel::RemoveItem(const std::any&, const TaskEventArgs& e) {
    engine::Ref<UITaskItem>* shown = dictionary.get(e.taskID);
    if (!shown) return;
    // Read before the erase, which removes the entry that shown points to.
    UITaskItem* row = shown->Get();
    dictionary.erase(e.taskID);
    if (row) engine::SceneObject::Destroy(&row->gameObject());
    int index = 0;
    for (auto& [id, ref] : dictionary) {
        if (UITaskItem* r = ref.Get())
            r->transform().SetLocalPosition({itemLocalPos.x, itemLocalPos.y - itemHeight * static_cast<float>(index), 0});
        ++index;
    }
    FitContent();
}

void UITaskPanel::FitContent() {
    engine::RectTransform* list = content.Get();
    if (!list) return;
    // With a start height of 500 and rows of 120, four rows need 480 and keep 500, while five need
    // 600 and grow it.
    const float needed = itemHeight * static_cast<float>(dictionary.size());
    list->sizeDelta = contentSize.y <= needed ? engine::Vector2{contentSize.x, needed} : contentSize;
}
