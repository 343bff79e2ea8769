#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/FrameHook.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct Pass {
    std::vector<Ref<Component>> controllers;  // layout groups and fitters, in the order enabled
    std::vector<Ref<ScrollRect>> scrollViews;
    FrameHook hook;

    Pass()
        : hook(FramePhase::Render, [this] { Run(); }, [this] {
              // What was tracked on an engine that is gone.
              controllers.clear();
              scrollViews.clear();
          }) {}
    void Run();
};

Pass& Get() {
    static Pass p;
    return p;
}

bool HasGroup(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->IsActiveAndEnabled()) return true;
    return false;
}

bool HasController(const SceneObject& o) {
    for (const auto& c : o.Components())
        if ((dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) && c->IsActiveAndEnabled())
            return true;
    return false;
}

// Sizes of the children first, then the group's, for each object whose children a group lays out.
void Gather(SceneObject& o, int axis) {
    if (!HasGroup(o)) return;
    for (const auto& child : o.Children())
        if (child->ActiveInHierarchy()) Gather(*child, axis);
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->IsActiveAndEnabled()) g->CalculateLayoutInput(axis);
}

// The object's own size first (its fitter), then its children's places, down the same tree.
void Place(SceneObject& o, int axis) {
    for (const auto& c : o.Components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->IsActiveAndEnabled()) f->SetLayout(axis);
    if (!HasGroup(o)) return;
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->IsActiveAndEnabled()) g->SetLayout(axis);
    for (const auto& child : o.Children())
        if (child->ActiveInHierarchy()) Place(*child, axis);
}

void Rebuild(SceneObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Gather(root, axis);
        Place(root, axis);
    }
}

int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.ParentObject(); p; p = p->ParentObject()) ++d;
    return d;
}

void Pass::Run() {
    std::erase_if(controllers, [](const Ref<Component>& r) { return !r; });
    std::vector<std::pair<int, SceneObject*>> roots;
    for (const auto& r : controllers) {
        Component* c = r.Get();
        if (!c->IsActiveAndEnabled()) continue;
        SceneObject* root = &c->gameObject();
        while (root->ParentObject() && HasGroup(*root->ParentObject())) root = root->ParentObject();
        roots.emplace_back(Depth(*root), root);
    }
    // Outer layouts first: an inner root may stretch with the rectangle an outer one sets.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneObject*> done;
    for (const auto& [depth, root] : roots) {
        if (std::find(done.begin(), done.end(), root) != done.end()) continue;
        done.push_back(root);
        Rebuild(*root);
    }
    std::erase_if(scrollViews, [](const Ref<ScrollRect>& r) { return !r; });
    auto views = scrollViews;  // a listener may enable or disable scroll views
    for (const auto& r : views) {
        ScrollRect* s = r.Get();
        if (s && s->IsActiveAndEnabled()) Engine::Guard("scroll view", s, [s] { s->UpdateMovement(); });
    }
}

enum class Which { Min, Preferred, Flexible };

float Property(const SceneObject& o, int axis, Which which, float fallback) {
    float result = fallback;
    int best = INT_MIN;
    for (const auto& comp : o.Components()) {
        Component* c = comp.get();
        if (!c->IsActiveAndEnabled()) continue;
        int priority = 0;
        float value;
        if (auto* e = dynamic_cast<LayoutElement*>(c)) {
            priority = e->layoutPriority;
            value = which == Which::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                    : which == Which::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
        } else if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
            value = which == Which::Min ? g->MinSize(axis) : which == Which::Preferred ? g->PreferredSize(axis) : g->FlexibleSize(axis);
        } else if (auto* t = dynamic_cast<Text*>(c)) {
            value = which == Which::Min ? 0 : which == Which::Preferred ? (axis == 0 ? t->PreferredWidth() : t->PreferredHeight()) : -1;
        } else if (auto* i = dynamic_cast<Image*>(c)) {
            float own = i->sprite ? (axis == 0 ? i->sprite->size.x : i->sprite->size.y) : 0;
            value = which == Which::Min ? 0 : which == Which::Preferred ? own : -1;
        } else {
            continue;
        }
        if (value < 0 || priority < best) continue;
        if (priority > best) {
            result = value;
            best = priority;
        } else if (value > result) {
            result = value;
        }
    }
    return result;
}

}  // namespace

void Layout::RebuildNow(RectTransform& rect) { RebuildNow(rect.gameObject()); }

void Layout::RebuildNow(SceneObject& object) {
    Rebuild(object);
    // Layouts further down that the tree above does not reach, outer ones first.
    std::vector<SceneObject*> inner;
    object.VisitTree(false, [&](const SceneObject& o) {
        if (&o != &object && HasController(o) && !(o.ParentObject() && HasGroup(*o.ParentObject())))
            inner.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (SceneObject* o : inner) Rebuild(*o);
}

float Layout::MinSize(const SceneObject& o, int axis) { return Property(o, axis, Which::Min, 0); }

float Layout::PreferredSize(const SceneObject& o, int axis) {
    return std::max(Property(o, axis, Which::Min, 0), Property(o, axis, Which::Preferred, 0));
}

float Layout::FlexibleSize(const SceneObject& o, int axis) { return Property(o, axis, Which::Flexible, 0); }

void Layout::Track(Component& c) {
    Pass& p = Get();
    p.hook.Ensure();
    if (auto* s = dynamic_cast<ScrollRect*>(&c)) {
        for (const auto& r : p.scrollViews)
            if (r.Get() == s) return;
        p.scrollViews.emplace_back(s);
        return;
    }
    for (const auto& r : p.controllers)
        if (r.Get() == &c) return;
    p.controllers.emplace_back(&c);
}

void Layout::Untrack(Component& c) {
    Pass& p = Get();
    std::erase_if(p.controllers, [&](const Ref<Component>& r) { return !r || r.Get() == &c; });
    std::erase_if(p.scrollViews, [&](const Ref<ScrollRect>& r) { return !r || r.Get() == static_cast<const Component*>(&c); });
}

}  // namespace engine
