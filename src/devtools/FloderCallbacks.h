#pragma once
// The model browser's two handlers: a folder row asking for its sub-folders, and a folder
// chosen, answered with its model templates (no list: nothing to show).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Transform;
}

using BlueprintList = std::vector<engine::Ref<engine::SceneObject>>;
using CreateBlueprintCallback = std::function<void(const BlueprintList*)>;
using ReceiveSwitchItemBtnCallback = std::function<void(const std::string&, engine::Transform*)>;
using ReceiveFloderItemBtnCallback = std::function<void(const std::string&, const CreateBlueprintCallback&)>;
