/*
 * Decides whether an object can be hit or used by asking the enabled groups on it and its
 * ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup, FIELD(alpha), FIELD(interactable), FIELD(blocksRaycasts));

namespace {
// One refusal settles it, so an inner group cannot lift an outer one's refusal; with no enabled
// group the answer is true.
template <class F>
bool AllGroups(const SceneObject& o, F ok) {
    for (const SceneObject* p = &o; p; p = p->ParentObject())
        for (const CanvasGroup* g : p->GetComponents<CanvasGroup>())
            if (g->enabled() && !ok(*g)) return false;
    return true;
}
}  // namespace

bool CanvasGroup::BlocksRaycasts(const SceneObject& o) {
    return AllGroups(o, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::Interactable(const SceneObject& o) {
    return AllGroups(o, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine
