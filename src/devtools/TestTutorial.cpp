/*
 * Walks a table of keys and messages each frame and fires the message of the first key released.
 * The S message carries a scene object as its argument; the others go out with an empty argument
 * list.
 */
#include "devtools/TestTutorial.h"

#include <any>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

ENGINE_COMPONENT(TestTutorial);

namespace {

// One table row: the key to watch and the bus message its release fires.
struct KeyMessage {
    engine::KeyCode key;
    const char* msg;
};

// In the order the keys are checked.
constexpr KeyMessage kKeys[] = {
    {engine::KeyCode::S, GameEvents::Msg_TutorialFirstCustomBorn},
    {engine::KeyCode::D, GameEvents::Msg_TutorialFirstCustomArriveChip},
    {engine::KeyCode::F, GameEvents::Msg_TutorialFirstCustomStartPlay},
    {engine::KeyCode::G, GameEvents::Msg_TutorialOpenRegionUI},
    {engine::KeyCode::E, GameEvents::Msg_TutorialSelectItem},
    {engine::KeyCode::R, GameEvents::Msg_TutorialClickUpgradeBtn},
    {engine::KeyCode::T, GameEvents::Msg_TutorialClickStaffeBtn},
    {engine::KeyCode::H, GameEvents::Msg_TutorialClickEmployBtn},
    {engine::KeyCode::Space, GameEvents::Msg_TutorialCloseUI},
    {engine::KeyCode::C, GameEvents::Msg_TutorialOpenBuildUI},
    {engine::KeyCode::V, GameEvents::Msg_TutorialClickBuildBtn},
    {engine::KeyCode::B, GameEvents::Msg_TutorialCloseBuildUI},
    {engine::KeyCode::Q, GameEvents::Msg_TutorialShowServerIcon},
    {engine::KeyCode::W, GameEvents::Msg_TutorialCallServer},
};

}  // namespace

void TestTutorial::Update() {
    for (const KeyMessage& k : kKeys) {
        // Tested on release, so holding a key down does not repeat its message.
        if (!engine::Input::GetKeyUp(k.key)) continue;
        std::vector<std::any> args;
        if (k.key == engine::KeyCode::S) {
            engine::SceneObject* custom = engine::SceneObject::Find("TestCustom");
            if (!custom) {
                // Without the object the message is not sent at all, and the remaining keys are
                // not checked in this frame.
                engine::Log::Warning("TestTutorial: no scene object \"TestCustom\", nothing fired");
                return;
            }
            args.emplace_back(engine::Ref<engine::SceneObject>(*custom));  // the object stands for its transform
        }
        MsgDispatcher::GetInstance().Fire(k.msg, args);
        // Ends the walk: with S and D released in the same frame, S fires and D is dropped.
        return;
    }
}
