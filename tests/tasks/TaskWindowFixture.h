#pragma once
// The task window over the shipped window, row and pool effect templates on a map's HUD, with
// tables the test writes: rows made alone, or the window as the main screen's opener makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tasks/EveryDataTaskPane.h"
#include "tasks/MainTaskPane.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace taskwintest {

inline const char* const kTaskTemplates[] = {"Blueprints/taskmanagement.blueprint", "Blueprints/taskMessageItem.blueprint",
                                             "Blueprints/EFF_xuyuanchi.blueprint", "Blueprints/accomplishTaskPage.blueprint"};

class TaskWindowTest : public hudtest::HudPagesTest {
protected:
    void StartWindow() {
        assettest::Files files;
        for (const char* t : kTaskTemplates) files[t] = testsupport::ShippedContent(t);
        Start(files);
    }

    // A row made from the template under the canvas, started.
    TaskMessageItem& NewRow() {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("taskMessageItem"));
        EXPECT_NE(made, nullptr);
        made->transform().SetParent(&canvas->transform(), false);
        return *made->GetComponent<TaskMessageItem>();
    }

    // The window as the main screen's task button opens it, past its first frame.
    TaskManagement* Open() {
        hud->TaskManagementInit();
        world.Step();
        return hud->taskManagement.Get();
    }

    // The rows of one of the window's lists, top to bottom.
    static std::vector<TaskMessageItem*> Rows(const TaskManagement& window, int list) {
        std::vector<TaskMessageItem*> out;
        engine::Transform& content = window.contentRt[static_cast<size_t>(list)]->transform();
        for (int i = 0; i < content.ChildCount(); ++i) out.push_back(content.GetChild(i)->gameObject().GetComponent<TaskMessageItem>());
        return out;
    }
    static std::vector<std::string> RowIds(const TaskManagement& window, int list) {
        std::vector<std::string> out;
        for (TaskMessageItem* row : Rows(window, list)) out.push_back(row ? row->taskId : std::string("?"));
        return out;
    }

    template <class T>
    static bool Shown(const engine::Ref<T>& c) {
        return c.Get() && c.Get()->gameObject().ActiveInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }
    static std::string SlotText(const TaskMessageItem& row, int slot) {
        engine::Transform& t = row.rewardTypeRt[static_cast<size_t>(slot)]->transform();
        return t.GetChild(1)->gameObject().GetComponent<engine::Text>()->text;
    }
    static std::vector<bool> SlotsShown(const TaskMessageItem& row) {
        std::vector<bool> out;
        for (const auto& s : row.rewardTypeRt) out.push_back(Shown(s));
        return out;
    }
    static float BarWidth(const TaskMessageItem& row) { return row.progressBar->sizeDelta.x; }
};

}  // namespace taskwintest
