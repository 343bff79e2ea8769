/*
 * Builds a visibility graph over the way points and walks a marker through it. Start measures each
 * pair, lets the shared SceneHelper compute the shortest paths and puts the marker on point 0. A
 * key press then makes Update choose a target, GoTo fetch the path by index and Walk move along
 * it, each finished tween starting the next leg. Indexes into m_pointList are also the graph's
 * node numbers, so its order must not change after Start.
 */
#include "devtools/TestAI.h"

#include <memory>

#include "core/SceneHelper.h"
#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

ENGINE_COMPONENT(TestAI, FIELD(Player), FIELD(PathNode));

void TestAI::Start() {
    m_pointList.clear();
    engine::SceneObject* node = PathNode.Get();
    if (!node) return;
    for (int i = 0; i < node->transform().ChildCount(); ++i)
        m_pointList.emplace_back(node->transform().GetChild(i)->gameObject());
    const int n = static_cast<int>(m_pointList.size());
    if (n == 0) return;
    const int pointLayer = engine::Layers::NameToLayer("Point");
    // Clears the layer's bit, so the way points' own colliders do not block the view: layer 3
    // gives ~8. An unknown layer name is negative and could not be shifted, so all layers count
    // then.
    const int mask = pointLayer < 0 ? engine::Physics::kAllLayers : ~(1 << pointLayer);
    Brindle::Utils::SceneHelper::Matrix edges(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(n), 0));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            const engine::Vector3 from = m_pointList[static_cast<size_t>(i)]->transform().Position();
            const engine::Vector3 to = m_pointList[static_cast<size_t>(j)]->transform().Position();
            const float d = engine::Vector3::Distance(from, to);
            const bool blocked = engine::Physics::Raycast(engine::Ray(from, to - from), d, mask).has_value();
            // A blocked pair gets a high cost instead of no edge, so any detour totalling less
            // than 10000 is preferred to it.
            edges[static_cast<size_t>(i)][static_cast<size_t>(j)] = blocked ? kBlocked : d;
        }
    }
    // Has to run before GoTo, which asks the same helper for paths by index alone.
    Brindle::Utils::SceneHelper::Instance().ShortestPath_Floyd(edges, n);
    playerPosIndex = 0;
    if (engine::SceneObject* player = Player.Get()) player->transform().SetPosition(m_pointList[0]->transform().Position());
}

void TestAI::Update() {
    const int n = static_cast<int>(m_pointList.size());
    if (n == 0 || !engine::Input::GetKeyDown(engine::KeyCode::A)) return;
    // A step from 1 to n - 1 lands on another point: with n = 4 at index 3, step 2 gives 5 % 4 =
    // 1. A single point leads back to itself.
    const int step = n > 1 ? engine::Random::Range(1, n) : 1;
    GoTo((playerPosIndex + step) % n);
}

std::vector<int> TestAI::GoTo(int target) {
    std::vector<int> path = Brindle::Utils::SceneHelper::Instance().GetShortestPath(playerPosIndex, target);
    Walk(path);
    // Set at once, not on arrival, so a press during a walk plans its path from this target and
    // not from where the marker is.
    playerPosIndex = target;
    return path;
}

// One leg a tween; the rest follows when it completes. Two walks may run side by side.
void TestAI::Walk(std::vector<int> path) {
    engine::SceneObject* player = Player.Get();
    if (path.empty() || !player) return;
    const int next = path.front();
    // A bad index or a destroyed way point ends the walk here, and the remaining legs are dropped.
    if (next < 0 || next >= static_cast<int>(m_pointList.size())) return;
    engine::SceneObject* point = m_pointList[static_cast<size_t>(next)].Get();
    if (!point) return;
    const engine::Vector3 to = point->transform().Position();
    // Time grows with distance, so long and short legs take the same time per unit: 30 units last
    // 3 seconds.
    const float seconds = engine::Vector3::Distance(player->transform().Position(), to) * kSecondsPerUnit;
    path.erase(path.begin());
    // The tween may finish after this component is gone; the Ref then ends the chain.
    engine::Ref<TestAI> self(this);
    engine::Tweens::Move(player->transform(), to, seconds).OnComplete([self, rest = std::move(path)] {
        if (TestAI* ai = self.Get()) ai->Walk(rest);
    });
}
