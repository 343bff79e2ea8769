#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/FrameHook.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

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
    void LayOutAll();
};

Pass& Get() {
    static Pass p;
    return p;
}

// What one object brings to layout, looked up once per pass: component type checks are the
// dearest part of laying out.
struct Info {
    enum class Kind { Element, Group, Text, Image };
    struct Source {
        Kind kind;
        Component* component;
    };
    RectTransform* rect = nullptr;
    bool canvas = false;
    bool ignored = false;
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<Source> sources;  // what asks for sizes
    bool sized[2] = {false, false};
    float min[2] = {}, preferred[2] = {}, flexible[2] = {};
    // The screen rectangle, while it is known to hold: set as the pass reaches the object.
    bool placed = false;
    Rect screen;
};

// Set while a pass runs, when no component changes but the rectangles; entries stay put as
// others are added.
std::unordered_map<const SceneObject*, Info>* g_cache = nullptr;

class CacheScope {
public:
    // Only the outermost scope has a table: an inner one (each rebuild of a pass) would clear
    // a thousand buckets for nothing.
    CacheScope() : outer_(g_cache) {
        if (!g_cache) g_cache = &cache_.emplace(1024);
    }
    ~CacheScope() { g_cache = outer_; }
    CacheScope(const CacheScope&) = delete;
    CacheScope& operator=(const CacheScope&) = delete;

private:
    std::optional<std::unordered_map<const SceneObject*, Info>> cache_;
    std::unordered_map<const SceneObject*, Info>* outer_;
};

// What a component's class brings to layout, worked out once per class: the casts are the
// dearest part of sorting an object's components, and their answer depends on the class alone.
enum class Role { None, Group, Fitter, Element, Text, Image };

Role RoleOf(Component& c) {
    static std::unordered_map<const std::type_info*, Role> roles;
    const std::type_info& type = typeid(c);
    auto it = roles.find(&type);
    if (it != roles.end()) return it->second;
    const Role role = dynamic_cast<LayoutGroup*>(&c)         ? Role::Group
                      : dynamic_cast<ContentSizeFitter*>(&c) ? Role::Fitter
                      : dynamic_cast<LayoutElement*>(&c)     ? Role::Element
                      : dynamic_cast<Text*>(&c)              ? Role::Text
                      : dynamic_cast<Image*>(&c)             ? Role::Image
                                                             : Role::None;
    roles.emplace(&type, role);
    return role;
}

Info Classify(const SceneObject& o) {
    Info info;
    info.rect = o.GetComponent<RectTransform>();
    info.canvas = o.GetComponent<Canvas>() != nullptr;
    for (const auto& comp : o.Components()) {
        Component* c = comp.get();
        if (c == info.rect || !c->IsActiveAndEnabled()) continue;
        switch (RoleOf(*c)) {
            case Role::Group:
                info.groups.push_back(static_cast<LayoutGroup*>(c));
                info.sources.push_back({Info::Kind::Group, c});
                break;
            case Role::Fitter: info.fitters.push_back(static_cast<ContentSizeFitter*>(c)); break;
            case Role::Element:
                if (static_cast<LayoutElement*>(c)->ignoreLayout) info.ignored = true;
                info.sources.push_back({Info::Kind::Element, c});
                break;
            case Role::Text: info.sources.push_back({Info::Kind::Text, c}); break;
            case Role::Image: info.sources.push_back({Info::Kind::Image, c}); break;
            case Role::None: break;
        }
    }
    return info;
}

Info& InfoOf(const SceneObject& o, Info& scratch) {
    if (!g_cache) return scratch = Classify(o);
    auto it = g_cache->find(&o);
    if (it == g_cache->end()) it = g_cache->emplace(&o, Classify(o)).first;
    return it->second;
}

bool HasGroup(const SceneObject& o) {
    Info scratch;
    return !InfoOf(o, scratch).groups.empty();
}

bool HasController(const SceneObject& o) {
    Info scratch;
    const Info& i = InfoOf(o, scratch);
    return !i.groups.empty() || !i.fitters.empty();
}

Rect Within(const Info& info, Rect parent) { return info.rect ? info.rect->PlaceIn(parent) : parent; }

// Sizes of the children first, then the group's, for each object whose children a group lays
// out. Nothing moves meanwhile, so each rectangle is worked out once from its parent's.
void Gather(SceneObject& o, Rect parent, int axis) {
    Info scratch;
    Info& info = InfoOf(o, scratch);
    info.screen = Within(info, parent);
    info.placed = true;
    if (info.groups.empty()) return;
    for (const auto& child : o.Children())
        if (child->ActiveInHierarchy()) Gather(*child, info.screen, axis);
    for (LayoutGroup* g : info.groups) g->CalculateLayoutInput(axis);
}

// The object's own size first (its fitter), then its children's places, down the same tree.
// An object's rectangle holds once its parent has placed it and its fitter has sized it.
void Place(SceneObject& o, Rect parent, int axis) {
    Info scratch;
    Info& info = InfoOf(o, scratch);
    info.screen = Within(info, parent);
    info.placed = true;
    if (!info.fitters.empty()) {
        for (ContentSizeFitter* f : info.fitters) f->SetLayout(axis);
        info.screen = Within(info, parent);
    }
    if (info.groups.empty()) return;
    for (LayoutGroup* g : info.groups) g->SetLayout(axis);
    for (const auto& child : o.Children())
        if (child->ActiveInHierarchy()) Place(*child, info.screen, axis);
}

void Forget(bool sizes) {
    for (auto& [o, info] : *g_cache) {
        info.placed = false;
        if (sizes) info.sized[0] = info.sized[1] = false;
    }
}

void Rebuild(SceneObject& root) {
    CacheScope scope;
    const SceneObject* above = root.ParentObject();
    for (int axis = 0; axis < 2; ++axis) {
        // What was asked before depends on rectangles set since.
        Forget(true);
        Rect parent = above ? RectTransform::CanvasRectOf(*above)
                            : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        Gather(root, parent, axis);
        Forget(false);
        Place(root, parent, axis);
    }
}

int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.ParentObject(); p; p = p->ParentObject()) ++d;
    return d;
}

void Pass::LayOutAll() {
    std::erase_if(controllers, [](const Ref<Component>& r) { return !r; });
    CacheScope scope;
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
}

void Pass::Run() {
    LayOutAll();
    // Scroll views move after the layout, outside it: their listeners may change anything.
    std::erase_if(scrollViews, [](const Ref<ScrollRect>& r) { return !r; });
    auto views = scrollViews;  // a listener may enable or disable scroll views
    for (const auto& r : views) {
        ScrollRect* s = r.Get();
        if (s && s->IsActiveAndEnabled()) Engine::Guard("scroll view", s, [s] { s->UpdateMovement(); });
    }
}

enum class Which { Min, Preferred, Flexible };

float Property(const SceneObject& o, const Info& info, int axis, Which which, float fallback) {
    float result = fallback;
    int best = INT_MIN;
    for (const Info::Source& src : info.sources) {
        int priority = 0;
        float value;
        switch (src.kind) {
            case Info::Kind::Element: {
                auto* e = static_cast<LayoutElement*>(src.component);
                priority = e->layoutPriority;
                value = which == Which::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                        : which == Which::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                    : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
                break;
            }
            case Info::Kind::Group: {
                auto* g = static_cast<LayoutGroup*>(src.component);
                value = which == Which::Min ? g->MinSize(axis) : which == Which::Preferred ? g->PreferredSize(axis) : g->FlexibleSize(axis);
                break;
            }
            case Info::Kind::Text: {
                auto* t = static_cast<Text*>(src.component);
                if (which != Which::Preferred) {
                    value = which == Which::Min ? 0 : -1;
                } else if (axis == 0) {
                    value = TextMetrics::PreferredWidth(t->text, t->fontSize, t->supportRichText);
                } else {
                    float width = t->horizontalOverflow == Text::HorizontalOverflow::Wrap ? Layout::CanvasRect(o).width : 0;
                    value = TextMetrics::PreferredHeight(t->text, t->fontSize, t->supportRichText, std::max(0.0f, width));
                }
                break;
            }
            case Info::Kind::Image: {
                auto* i = static_cast<Image*>(src.component);
                float own = i->sprite ? (axis == 0 ? i->sprite->size.x : i->sprite->size.y) : 0;
                value = which == Which::Min ? 0 : which == Which::Preferred ? own : -1;
                break;
            }
            default: continue;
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

const Info& Sized(const SceneObject& o, int axis, Info& scratch) {
    Info& info = InfoOf(o, scratch);
    if (!info.sized[axis]) {
        info.min[axis] = Property(o, info, axis, Which::Min, 0);
        info.preferred[axis] = std::max(info.min[axis], Property(o, info, axis, Which::Preferred, 0));
        info.flexible[axis] = Property(o, info, axis, Which::Flexible, 0);
        // Outside a rebuild nothing is kept, so the next question is answered afresh.
        info.sized[axis] = g_cache != nullptr;
    }
    return info;
}

}  // namespace

void Layout::RebuildNow(RectTransform& rect) { RebuildNow(rect.gameObject()); }

void Layout::RebuildNow(SceneObject& object) {
    CacheScope scope;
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

Layout::Sizes Layout::SizesOf(const SceneObject& o, int axis) {
    Info scratch;
    const Info& info = Sized(o, axis, scratch);
    return {info.min[axis], info.preferred[axis], info.flexible[axis]};
}

float Layout::MinSize(const SceneObject& o, int axis) {
    Info scratch;
    return Sized(o, axis, scratch).min[axis];
}

float Layout::PreferredSize(const SceneObject& o, int axis) {
    Info scratch;
    return Sized(o, axis, scratch).preferred[axis];
}

float Layout::FlexibleSize(const SceneObject& o, int axis) {
    Info scratch;
    return Sized(o, axis, scratch).flexible[axis];
}

Rect Layout::CanvasRect(const SceneObject& o) {
    if (g_cache) {
        Info scratch;
        const Info& info = InfoOf(o, scratch);
        if (info.placed) return info.screen;
    }
    return RectTransform::CanvasRectOf(o);
}

std::vector<RectTransform*> Layout::ChildrenInLayout(const SceneObject& parent) {
    std::vector<RectTransform*> out;
    for (const auto& child : parent.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        Info scratch;
        const Info& info = InfoOf(*child, scratch);
        if (info.rect && !info.ignored) out.push_back(info.rect);
    }
    return out;
}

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
