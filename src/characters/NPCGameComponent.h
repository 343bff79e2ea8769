#pragma once
// The engine parts a character drives. Every entry is a weak handle: the parts belong to the
// scene or to the object pool, never to the record.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine

class NPCGameComponent {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Animator> animator;      // the body's
    engine::Ref<engine::Animator> headanimator;  // reset whenever the head is replaced
    std::vector<engine::Ref<engine::Animator>> itemAnimatorList;
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<engine::SceneObject> NpcParent;     // the character's root
    engine::Ref<engine::SceneObject> MoveTranHead;  // pooled head under the root
    engine::Ref<engine::SceneObject> MoveTranBody;  // the root's first child
    std::vector<engine::Ref<engine::SceneObject>> curItemList;
    engine::Ref<engine::SceneObject> EffTran;
    engine::Ref<engine::SceneObject> ShadowTran;
    engine::Ref<engine::SceneObject> BubbleParent;  // "bubbleparent", made on the first bubble
    engine::Ref<engine::SceneObject> bubbleTran;
};
