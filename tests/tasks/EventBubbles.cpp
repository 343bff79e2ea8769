/*
 * Walks the direct children of the event manager's node in sibling order, keeping those that carry
 * a TriggerEvent and are not already marked for destruction.
 */
#include "tests/tasks/EventBubbles.h"

#include "engine/core/SceneObject.h"
#include "tasks/EventManager.h"
#include "tasks/TriggerEvent.h"

namespace eventtest {

std::vector<TriggerEvent*> StackedBubbles(EventManager& events) {
    std::vector<TriggerEvent*> out;
    engine::Transform& node = events.transform();
    for (int i = 0; i < node.ChildCount(); ++i)
        if (auto* b = node.GetChild(i)->gameObject().GetComponent<TriggerEvent>(); b && !b->gameObject().IsDestroying())
            out.push_back(b);
    return out;
}

}  // namespace eventtest
