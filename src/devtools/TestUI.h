#pragma once
// Two immediate-mode buttons that open and close a task panel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

class TestUI : public engine::Component {
public:
    static constexpr char kOpen[] = "打开任务面板";
    static constexpr char kClose[] = "关闭任务面板";

    engine::Ref<engine::SceneObject> taskPanel;  // set in the scene

    void Awake() override;
    void OnGUI() override;
};
