#pragma once
// A plain list of main tasks driven by task events: a row appears when told that a task
// appeared and goes when told that it ended. Rows stack itemHeight apart below the row
// template "Image/Content/Item"; the content grows to hold them and shrinks back to its size
// at start. A task id is shown at most once.
#include <any>
#include <string>

#include "core/ComponentSingleton.h"
#include "core/InsertionOrderedMap.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "tasks/TaskEventArgs.h"

class UITaskItem;

class UITaskPanel : public Brindle::ComponentSingleton<UITaskPanel> {
public:
    // The shown rows by task id, in the order they came.
    InsertionOrderedMap<std::string, engine::Ref<UITaskItem>> dictionary;
    engine::Ref<engine::RectTransform> content;
    engine::Vector2 contentSize{};
    engine::Ref<UITaskItem> item;
    float itemHeight = 0;
    engine::Vector3 itemLocalPos{};

    void Start() override;

    void AddItem(const std::any& sender, const TaskEventArgs& e);
    void RemoveItem(const std::any& sender, const TaskEventArgs& e);

private:
    void FitContent();
};
