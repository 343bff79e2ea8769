/*
 * Turns a JSON document into scene objects in two stages. Parse checks only the top level and
 * keeps the JSON; Prepare, run on first need, flattens the tree into lists of nodes and components
 * linked by index, copies nested templates in and resolves references, collecting problems instead
 * of stopping at them. Instantiate and BuildScene then create objects from that cached form, so
 * repeated builds do not read the JSON again. Changing the resolver drops the cached form;
 * releasing the content drops the JSON too, and after that nothing can be built.
 */
#include "engine/assets/DocumentAsset.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"

namespace engine {

using nlohmann::json;

// Parse fills this and checks its top level before handing it over as const, so later code indexes
// "root" or "objects" without testing for the key again.
struct DocumentAsset::Source {
    json doc;
    bool scene = false;
};

namespace {

// One object in flat form. The parent is an index into the same list and is smaller than the
// node's own index, so a forward pass meets parents first; -1 marks a top-level object.
struct Node {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag;  // empty: untagged
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    int parent = -1;
    std::string path;  // for messages
};

// A target that is empty or cannot be resolved keeps its place as (-1, -1), so the list has as
// many entries as the field has references.
struct RefSlot {
    const ComponentField* field;
    // Per reference: the node (-1: none) and the component index (-1: the object itself).
    std::vector<std::pair<int, int>> targets;
};

// One component ready to be built many times. With a clone function the prototype carries the
// plain values; without one they are kept in values and read into a new component at each build.
// Copying this record copies only the pointer to the prototype.
struct PreparedComponent {
    int node = -1;
    const ComponentType* type = nullptr;
    std::shared_ptr<Component> prototype;
    const ComponentTypes::CloneFn* clone = nullptr;  // nullptr: made from the type and values
    bool enabled = true;
    std::vector<std::pair<const ComponentField*, FieldValue>> values;
    std::vector<RefSlot> refs;
    std::vector<std::pair<const ComponentField*, std::vector<std::string>>> assets;  // names, looked up per build
};

const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"};
// Has no "components" or "children": an instance can rename, place, tag and switch its root but
// add nothing to it. The object list above has no "template" because such entries go to Instance
// before their keys are checked.
const char* const kInstanceKeys[] = {"template", "name", "active", "layer", "tag", "position", "rotation", "scale"};

template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

// The node and component indices stored in these records point into these two lists, so entries
// may be appended while preparing but not reordered or removed.
struct DocumentAsset::Prepared {
    std::vector<Node> nodes;
    std::vector<PreparedComponent> comps;
    std::vector<DocumentProblem> problems;
    bool logged = false;
};

// Turns a document's JSON into the prepared form: nodes in creation order (parents first),
// components with their values set on prototypes, references resolved to node and component
// indices, nested templates copied in.
struct DocumentPreparer {
    DocumentAsset& doc;
    DocumentAsset::Prepared& out;
    // Only passed on to nested templates; the problems of this document are logged by Prepare
    // after the run.
    bool log;
    // A reference that has been read but not looked up. The lookup waits until the whole tree is
    // read, because a path may name an object that comes later.
    struct PendingRef {
        int comp;
        const ComponentField* field;
        std::vector<RefTarget> targets;
    };
    std::vector<PendingRef> pending;

    void Problem(const std::string& object, const std::string& component, const std::string& field, std::string reason) {
        out.problems.push_back({object, component, field, std::move(reason)});
    }

    std::shared_ptr<DocumentAsset> Resolve(const std::string& name) {
        // A resolver replaces the bundle search completely: when it finds nothing, the bundles are
        // not tried.
        if (doc.resolver_) return doc.resolver_(name);
        return Bundle::FindTemplate(name, doc.bundleName_);
    }

    // Reads the keys an object and a template instance share into the node.
    void ReadPlacement(const json& j, Node& n) {
        // The type of the target picks the codec. A missing key leaves the node's value alone,
        // which for an instance is the value of the template's root.
        auto vec = [&](const char* key, auto& target) {
            if (!j.contains(key)) return;
            FieldValue v;
            std::string error;
            using T = std::remove_reference_t<decltype(target)>;
            if (!AssetCodec::ToFieldValue(j[key], v, error) || !FieldCodec<T>::Read(v, target, error))
                Problem(n.path, "", key, error);
        };
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                n.active = j["active"].get<bool>();
            else
                Problem(n.path, "", "active", "expects true or false");
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // A number is compared as a 64-bit value before it is narrowed, so 4294967297 is
            // refused instead of wrapping round to layer 1.
            if (l.is_string()) {
                int layer = Layers::NameToLayer(l.get<std::string>());
                if (layer < 0)
                    Problem(n.path, "", "layer", "unknown layer '" + l.get<std::string>() + "'");
                else
                    n.layer = layer;
            } else if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < Layers::kCount) {
                n.layer = l.get<int>();
            } else {
                Problem(n.path, "", "layer", "expects a layer name or a number from 0 to 31");
            }
        }
        // "Untagged" is stored as empty text. On a template instance it therefore clears the tag
        // that the template's root brought along.
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                n.tag = j["tag"].get<std::string>() == "Untagged" ? "" : j["tag"].get<std::string>();
            else
                Problem(n.path, "", "tag", "expects a text");
        }
        vec("position", n.position);
        vec("rotation", n.rotation);
        vec("scale", n.scale);
    }

    static std::string Join(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    // No template nests objects this deep; deeper trees are refused before they cost stack
    // and memory (every object keeps its path).
    static constexpr int kMaxDepth = 256;
    int depth_ = 0;

    void Object(const json& j, int parent, const std::string& parentPath) {
        if (!j.is_object()) {
            Problem(parentPath, "", "", "a child must be an object");
            return;
        }
        // The depth starts at 0, so levels 1 to 256 are read and level 257 is reported and left
        // out with everything below it.
        if (depth_ >= kMaxDepth) {
            Problem(parentPath, "", "children", "objects nested deeper than " + std::to_string(kMaxDepth));
            return;
        }
        ++depth_;
        // Takes the level back on each way out of the method, including the early return for
        // template instances.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        if (j.contains("template")) {
            Instance(j, parent, parentPath);
            return;
        }
        Node n;
        n.parent = parent;
        n.name = "Object";
        // A name of the wrong type is reported under "?" and the object goes on as "Object", so
        // its components and children are still checked.
        if (j.contains("name")) {
            if (j["name"].is_string())
                n.name = j["name"];
            else
                Problem(Join(parentPath, "?"), "", "name", "expects a text");
        }
        n.path = Join(parentPath, n.name);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(it.key(), kObjectKeys)) Problem(n.path, "", it.key(), "unknown key");
        ReadPlacement(j, n);
        // The index and a copy of the path are taken before the node moves into the list. A
        // reference into the list would not do, since adding children can move its elements.
        int index = static_cast<int>(out.nodes.size());
        std::string path = n.path;
        out.nodes.push_back(std::move(n));

        // The object's own components get their indices before those of its children, and Build
        // adds them in that order.
        if (j.contains("components")) {
            if (!j["components"].is_array())
                Problem(path, "", "components", "expects a list");
            else
                for (const json& c : j["components"]) Component(c, index, path);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array())
                Problem(path, "", "children", "expects a list");
            else
                for (const json& c : j["children"]) Object(c, index, path);
        }
    }

    void Component(const json& j, int node, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Problem(path, "", "components", "a component is written {\"type\": \"Name\", \"fields\": {...}}");
            return;
        }
        std::string typeName = j["type"];
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Problem(path, typeName, it.key(), "unknown key");
        // Without a type there is nothing to create, so the component is left out of the list;
        // references aimed at it are then reported as unresolved.
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Problem(path, typeName, "", "unknown component type");
            return;
        }
        PreparedComponent pc;
        pc.node = node;
        pc.type = type;
        // A real component that belongs to no object. Reading the values into it finds bad ones
        // before anything is built, and ResolveReferences later asks it which reference fields it
        // fits.
        pc.prototype = std::shared_ptr<engine::Component>(type->create());
        if (type->copyable) pc.clone = ComponentTypes::Cloner(type->type);
        if (j.contains("enabled")) {
            if (j["enabled"].is_boolean())
                pc.enabled = j["enabled"].get<bool>();
            else
                Problem(path, typeName, "enabled", "expects true or false");
        }
        // Build does not set the enabled state on a cloned component, so the prototype has to have
        // it already.
        pc.prototype->SetEnabled(pc.enabled);
        // The place this component takes at the end of the method. Nothing else is added to the
        // list before then, so pending references can use the index now.
        int index = static_cast<int>(out.comps.size());
        if (j.contains("fields")) {
            const json& fields = j["fields"];
            if (!fields.is_object()) {
                Problem(path, typeName, "fields", "expects an object of field values");
            } else {
                // A bad field is reported and skipped; it keeps the default of the component type
                // while the other fields are still read.
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    const ComponentField* f = type->Field(it.key());
                    if (!f) {
                        Problem(path, typeName, it.key(), "unknown field");
                        continue;
                    }
                    FieldValue v;
                    std::string error;
                    if (!AssetCodec::ToFieldValue(it.value(), v, error)) {
                        Problem(path, typeName, it.key(), error);
                        continue;
                    }
                    // Asset and reference fields are not read into the prototype. Build sets them
                    // on each new component, assets by name and references once all components
                    // exist.
                    if (f->asset) {
                        std::vector<std::string> names;
                        if (!f->assetNames(v, names, error))
                            Problem(path, typeName, it.key(), error);
                        else
                            pc.assets.emplace_back(f, std::move(names));
                        continue;
                    }
                    if (f->reference) {
                        std::vector<RefTarget> targets;
                        if (!f->targets(v, targets, error))
                            Problem(path, typeName, it.key(), error);
                        else
                            pending.push_back({index, f, std::move(targets)});
                        continue;
                    }
                    if (!f->read(*pc.prototype, v, error)) {
                        Problem(path, typeName, it.key(), error);
                        continue;
                    }
                    // Without a clone function the value has to be read again into each new
                    // component, so it is kept once it has proved readable.
                    if (!pc.clone) pc.values.emplace_back(f, std::move(v));
                }
            }
        }
        out.comps.push_back(std::move(pc));
    }

    // Copies the prepared nodes and components of another template under the parent, then lets the
    // instance's own keys override the copied root. If the template cannot be used, a bare node
    // stands in its place and reading goes on, so one missing template does not hide other
    // problems.
    void Instance(const json& j, int parent, const std::string& parentPath) {
        Node placeholder;
        placeholder.parent = parent;
        std::string name = j["template"].is_string() ? j["template"].get<std::string>() : "";
        placeholder.name = name.empty() ? "Object" : name;
        if (j.contains("name") && j["name"].is_string()) placeholder.name = j["name"];
        placeholder.path = Join(parentPath, placeholder.name);
        if (!j["template"].is_string() || name.empty()) {
            Problem(placeholder.path, "", "template", "expects the name of a template");
            out.nodes.push_back(std::move(placeholder));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(it.key(), kInstanceKeys)) Problem(placeholder.path, "", it.key(), "unknown key in a template instance");
        if (j.contains("name") && !j["name"].is_string()) Problem(placeholder.path, "", "name", "expects a text");

        std::shared_ptr<DocumentAsset> nested = Resolve(name);
        const DocumentAsset::Prepared* inner = nullptr;
        if (!nested) {
            Problem(placeholder.path, "", "template", "the template '" + name + "' is not found");
        } else if (nested->IsScene()) {
            Problem(placeholder.path, "", "template", "'" + name + "' is a scene, not a template");
        } else if (nested->preparing_) {
            // The flag is set while a document is being prepared, so finding it here means the
            // chain of templates has come back to a document further up, as when A nests B and B
            // nests A. Going on would recurse without end.
            Problem(placeholder.path, "", "template", "the template '" + name + "' contains itself");
        } else {
            // Reuses the cached form of the nested template or makes it now. Problems inside that
            // template stay in its own list; only those of the instance itself are added here.
            inner = nested->Prepare(log);
            // The code below takes the first node as the root, so a form without nodes counts as
            // no template.
            if (inner && inner->nodes.empty()) inner = nullptr;
        }
        if (!inner) {
            ReadPlacement(j, placeholder);
            out.nodes.push_back(std::move(placeholder));
            return;
        }
        // The nested template's own references are resolved already; only indices move.
        int nodeBase = static_cast<int>(out.nodes.size());
        // With 5 nodes and 3 components already in the lists, the template's node 2 becomes node 7
        // and its component 0 becomes component 3. An index of -1 keeps its meaning and is not
        // moved.
        int compBase = static_cast<int>(out.comps.size());
        for (const Node& src : inner->nodes) {
            Node n = src;
            n.parent = src.parent < 0 ? parent : src.parent + nodeBase;
            out.nodes.push_back(std::move(n));
        }
        // The reference stays valid because no node is added after this point.
        Node& root = out.nodes[nodeBase];
        if (j.contains("name") && j["name"].is_string()) root.name = j["name"];
        // Runs on the copied root, so keys the instance does not give keep the values of the
        // template.
        ReadPlacement(j, root);
        std::string rootPath = Join(parentPath, root.name);
        std::string oldRoot = inner->nodes[0].path;
        // Each copied path begins with the old root path, so only that prefix is swapped. With the
        // root "Button" placed as "Ok" under "Menu", "Button/Label" becomes "Menu/Ok/Label".
        for (int i = nodeBase; i < static_cast<int>(out.nodes.size()); ++i) {
            std::string& p = out.nodes[i].path;
            p = rootPath + p.substr(oldRoot.size());
        }
        for (const PreparedComponent& src : inner->comps) {
            // The copy shares the prototype with the nested template and keeps it alive, so it
            // still works after that template is released.
            PreparedComponent c = src;
            c.node += nodeBase;
            for (auto& slot : c.refs)
                for (auto& t : slot.targets) {
                    if (t.first >= 0) t.first += nodeBase;
                    if (t.second >= 0) t.second += compBase;
                }
            out.comps.push_back(std::move(c));
        }
    }

    // Turns the paths in pending into indices once all nodes and components are in the lists.
    // References copied from nested templates are not in pending, so an outer object with a
    // matching name cannot capture them.
    void ResolveReferences(bool scene) {
        std::vector<std::vector<int>> children(out.nodes.size());
        std::vector<int> roots;
        std::vector<std::vector<int>> compsOf(out.nodes.size());
        for (int i = 0; i < static_cast<int>(out.nodes.size()); ++i) {
            if (out.nodes[i].parent < 0)
                roots.push_back(i);
            else
                children[out.nodes[i].parent].push_back(i);
        }
        for (int c = 0; c < static_cast<int>(out.comps.size()); ++c) compsOf[out.comps[c].node].push_back(c);

        // Follows the path one name per level; among siblings with the same name the first wins.
        // In a template the path starts below the root, so under the root "Menu" the path
        // "List/Item" means Menu/List/Item, and an empty path is the root itself. In a scene it
        // starts with a top-level object and an empty path finds nothing.
        auto find = [&](const std::string& path) -> int {
            int at = -1;
            const std::vector<int>* level = &roots;
            if (!scene) {
                if (roots.empty()) return -1;
                at = roots[0];
                if (path.empty()) return at;
                level = &children[at];
            }
            size_t start = 0;
            while (true) {
                size_t slash = path.find('/', start);
                std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                // An empty part makes the whole path fail, as in "/List", "List//Item" or "List/".
                if (seg.empty()) return -1;
                int next = -1;
                for (int k : *level)
                    if (out.nodes[k].name == seg) {
                        next = k;
                        break;
                    }
                if (next < 0) return -1;
                at = next;
                if (slash == std::string::npos) return at;
                level = &children[at];
                start = slash + 1;
            }
        };

        for (auto& p : pending) {
            PreparedComponent& owner = out.comps[p.comp];
            const std::string& path = out.nodes[owner.node].path;
            RefSlot slot{p.field, {}};
            for (auto& t : p.targets) {
                // A reference left empty on purpose becomes null without a problem being reported.
                if (t.empty) {
                    slot.targets.emplace_back(-1, -1);
                    continue;
                }
                int node = find(t.path);
                if (node < 0) {
                    Problem(path, owner.type->name, p.field->name, "unresolved reference '" + t.path + "'");
                    slot.targets.emplace_back(-1, -1);
                    continue;
                }
                // A component named for such a field is reported, but the object itself is still
                // used as the target.
                if (p.field->wantsObject) {
                    if (!t.component.empty())
                        Problem(path, owner.type->name, p.field->name,
                                "a reference to an object names no component ('" + t.component + "')");
                    slot.targets.emplace_back(node, -1);
                    continue;
                }
                // Stays null when the reference names no component type; then the first component
                // on the object that fits the field is taken.
                const ComponentType* wanted = nullptr;
                if (!t.component.empty()) {
                    wanted = ComponentRegistry::Find(t.component);
                    if (!wanted) {
                        Problem(path, owner.type->name, p.field->name,
                                "the reference '" + t.path + "' names the unknown component type '" + t.component + "'");
                        slot.targets.emplace_back(-1, -1);
                        continue;
                    }
                }
                int picked = -1;
                for (int c : compsOf[node]) {
                    const PreparedComponent& cand = out.comps[c];
                    // A named type has to be the very same registered type, and the component must
                    // also fit the field. Components are tried in document order, so the first of
                    // several equal ones wins.
                    if ((!wanted || cand.type == wanted) && p.field->matches(*cand.prototype)) {
                        picked = c;
                        break;
                    }
                }
                if (picked < 0) {
                    // Takes the last word of the kind. If it has no space, rfind returns npos,
                    // adding 1 wraps to 0 and the whole text is used.
                    std::string wantedName = wanted ? wanted->name : p.field->kind().substr(p.field->kind().rfind(' ') + 1);
                    Problem(path, owner.type->name, p.field->name,
                            "unresolved reference '" + t.path + "': no " + wantedName + " there fits " + p.field->kind());
                    slot.targets.emplace_back(-1, -1);
                    continue;
                }
                slot.targets.emplace_back(node, picked);
            }
            owner.refs.push_back(std::move(slot));
        }
    }

    // Reads the tree first and resolves references last, because the lookup needs the complete
    // lists.
    void Run() {
        const json& j = doc.source_->doc;
        if (doc.source_->scene) {
            for (const json& o : j["objects"]) Object(o, -1, "");
        } else {
            Object(j["root"], -1, "");
        }
        ResolveReferences(doc.source_->scene);
    }
};

// Parts that are empty are left out, so a problem of the object itself reads "object 'Menu/List':
// reason".
std::string DocumentProblem::Describe() const {
    std::string s = "object '" + object + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": " + reason;
}

DocumentAsset::DocumentAsset(Key, std::string name, std::shared_ptr<const Source> source)
    : Asset(std::move(name), AssetType::Document), source_(std::move(source)) {}

DocumentAsset::~DocumentAsset() = default;

// Checks the JSON and the top level only. Unknown components or bad fields do not make it fail;
// they come up when the document is prepared. A failure returns null and gives the reason in
// errorOut, or logs it when errorOut is null.
std::shared_ptr<DocumentAsset> DocumentAsset::Parse(std::string name, std::string_view text, std::string* errorOut) {
    auto fail = [&](const std::string& reason) -> std::shared_ptr<DocumentAsset> {
        if (errorOut)
            *errorOut = reason;
        else
            Log::Error("document '" + name + "': " + reason);
        return nullptr;
    };
    auto source = std::make_shared<Source>();
    std::string error;
    if (!AssetCodec::ParseJson(text, source->doc, error)) return fail(error);
    const json& j = source->doc;
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string())
        return fail("a document is {\"kind\": \"template\", \"root\": {...}} or {\"kind\": \"scene\", \"objects\": [...]}");
    std::string kind = j["kind"];
    if (kind == "template") {
        if (!j.contains("root") || !j["root"].is_object()) return fail("a template needs a \"root\" object");
    } else if (kind == "scene") {
        if (!j.contains("objects") || !j["objects"].is_array()) return fail("a scene needs a list \"objects\"");
        source->scene = true;
    } else {
        return fail("unknown document kind '" + kind + "' (template or scene)");
    }
    // Comes after the kind is known, because the kind decides which second key is allowed.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "kind" && it.key() != (source->scene ? "objects" : "root"))
            return fail("unknown key '" + it.key() + "' at the top of the document");
    return std::make_shared<DocumentAsset>(Key{}, std::move(name), std::move(source));
}

// Also false once the content is released, so a caller that has to tell a template from a released
// document tests source_ as well.
bool DocumentAsset::IsScene() const { return source_ && source_->scene; }

// Reads the JSON directly, so it works without preparing the document or finding any template. A
// root that is an unnamed instance gives the name of the template it nests.
std::string DocumentAsset::RootName() const {
    if (!source_ || source_->scene) return "";
    const json& root = source_->doc["root"];
    if (root.contains("name") && root["name"].is_string()) return root["name"];
    if (root.contains("template") && root["template"].is_string()) return root["template"];
    return "Object";
}

void DocumentAsset::SetTemplateResolver(TemplateResolver resolver) {
    resolver_ = std::move(resolver);
    // The cached form holds copies of templates found through the previous lookup, so it has to be
    // made again.
    prepared_.reset();
}

// Walks the JSON with its own stack and prepares nothing, so neither component types nor the named
// templates need to be available. A name used twice is listed twice, and templates nested inside
// the named ones are not followed.
std::vector<std::string> DocumentAsset::NestedTemplates() const {
    std::vector<std::string> out;
    if (!source_) return out;
    std::vector<const json*> stack;
    auto push = [&](const json& list) {
        if (!list.is_array()) return;
        // Pushed in reverse so that the first child is popped first and the names come out in
        // document order.
        for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back(&*it);
    };
    if (source_->scene)
        push(source_->doc["objects"]);
    else
        stack.push_back(&source_->doc["root"]);
    while (!stack.empty()) {
        const json& o = *stack.back();
        stack.pop_back();
        if (!o.is_object()) continue;
        if (o.contains("template")) {
            if (o["template"].is_string()) out.push_back(o["template"]);
            continue;
        }
        if (o.contains("children")) push(o["children"]);
    }
    return out;
}

const DocumentAsset::Prepared* DocumentAsset::Prepare(bool log) {
    if (!source_) return nullptr;
    if (!prepared_) {
        auto p = std::make_shared<Prepared>();
        // Set only around the run, where Instance tests it to notice a template that leads back to
        // this document.
        preparing_ = true;
        DocumentPreparer{*this, *p, log, {}}.Run();
        preparing_ = false;
        prepared_ = std::move(p);
    }
    // Kept apart from the preparing above, so problems first found by a silent call from Validate
    // are still logged at the first build. A new resolver leads to a new form, whose problems are
    // logged again.
    if (log && !prepared_->logged) {
        // Logged once per document, however often it is built.
        const_cast<Prepared&>(*prepared_).logged = true;
        for (auto& problem : prepared_->problems) Log::Error("document '" + Name() + "', " + problem.Describe());
    }
    return prepared_.get();
}

// Covers assets used inside nested templates too, since their components were copied in. Empty
// names are left out, and an asset used in two places is listed twice.
std::vector<DocumentAsset::AssetUse> DocumentAsset::AssetReferences() {
    std::vector<AssetUse> out;
    const Prepared* p = Prepare(false);
    if (!p) return out;
    for (const PreparedComponent& pc : p->comps)
        for (auto& [field, names] : pc.assets)
            for (auto& n : names)
                if (!n.empty()) out.push_back({p->nodes[pc.node].path, pc.type->name, field, n});
    return out;
}

// Creates no scene objects. Problems inside a nested template are not in this list; validating
// that template gives them.
std::vector<DocumentProblem> DocumentAsset::Validate() {
    const Prepared* p = Prepare(false);
    return p ? p->problems : std::vector<DocumentProblem>{};
}

namespace {

// Creates the objects and components of a prepared document; returns the objects by node.
std::vector<SceneObject*> Build(const DocumentAsset::Prepared& p, const std::string& docName, Transform* parent,
                                bool cloneSuffix) {
    // Lives until the function returns, so it is still in force while the references are assigned
    // at the end.
    Engine::DeferAwake defer;
    std::vector<SceneObject*> objs(p.nodes.size(), nullptr);
    for (size_t i = 0; i < p.nodes.size(); ++i) {
        const Node& n = p.nodes[i];
        // Parents come before their children in the list, so the parent object already exists
        // here.
        Transform* under = n.parent < 0 ? parent : &objs[n.parent]->transform();
        SceneObject& o = SceneObject::Create(i == 0 && cloneSuffix ? n.name + "(Clone)" : n.name, under);
        if (!n.active) o.SetActive(false);
        o.SetLayer(n.layer);
        if (!n.tag.empty()) o.SetTag(n.tag);
        Transform& t = o.transform();
        t.SetLocalPosition(n.position);
        t.SetLocalRotation(n.rotation);
        t.SetLocalScale(n.scale);
        objs[i] = &o;
    }
    std::vector<Component*> made(p.comps.size(), nullptr);
    for (size_t k = 0; k < p.comps.size(); ++k) {
        const PreparedComponent& pc = p.comps[k];
        std::unique_ptr<Component> c;
        if (pc.clone) {
            // The prototype already has its plain values and enabled state, so only assets and
            // references remain to be set.
            c = (*pc.clone)(*pc.prototype);
        } else {
            c = pc.type->create();
            // These values were read without an error while preparing, so the message is not
            // looked at.
            std::string ignored;
            for (auto& [field, value] : pc.values) field->read(*c, value, ignored);
            c->SetEnabled(pc.enabled);
        }
        // The entry in made stays null: references to this component become null and its own
        // references are skipped.
        if (!c) continue;
        for (auto& [field, names] : pc.assets) {
            std::vector<std::string> missing;
            // Missing assets are logged at each build and not stored as problems, because other
            // bundles may be loaded the next time.
            field->resolveAssets(*c, names, missing);
            for (auto& m : missing)
                Log::Error("document '" + docName + "', " +
                           DocumentProblem{p.nodes[pc.node].path, pc.type->name, field->name,
                                           "no loaded bundle holds the " + field->assetKind() + " '" + m + "'"}
                               .Describe());
        }
        made[k] = &objs[pc.node]->AddComponent(std::move(c));
    }
    // References are assigned in a second pass because they may point to components that come
    // later in the list.
    std::vector<Object*> targets;
    for (size_t k = 0; k < p.comps.size(); ++k) {
        if (!made[k]) continue;
        for (const RefSlot& slot : p.comps[k].refs) {
            targets.clear();
            // Null targets keep their position in the list. (-1, -1) gives null, (4, -1) gives
            // object 4, and (4, 7) gives component 7, which sits on object 4.
            for (auto [node, comp] : slot.targets)
                targets.push_back(node < 0 ? nullptr : comp < 0 ? static_cast<Object*>(objs[node]) : made[comp]);
            slot.field->assign(*made[k], targets);
        }
    }
    return objs;
}

}  // namespace

// Returns the new root, or null with an error in the log when the content is gone, the document is
// a scene or no engine is running. Problems inside the document do not stop the build; the
// affected parts are left out or keep their defaults.
SceneObject* DocumentAsset::Instantiate(Transform* parent) {
    if (!IsAlive() || !source_) {
        Log::Error("template '" + Name() + "' was unloaded; nothing is built");
        return nullptr;
    }
    if (IsScene()) {
        Log::Error("document '" + Name() + "' is a scene; it is opened as a scene, not instantiated");
        return nullptr;
    }
    if (!Engine::Current()) {
        Log::Error("template '" + Name() + "' cannot be built: no engine is running");
        return nullptr;
    }
    const Prepared* p = Prepare(true);
    if (!p || p->nodes.empty()) return nullptr;
    auto keep = prepared_;  // a component's constructor may unload this very asset
    // Node 0 is the root of the template, and the test above made sure that it exists.
    return Build(*p, Name(), parent, true).front();
}

std::vector<SceneObject*> DocumentAsset::BuildScene() {
    std::vector<SceneObject*> roots;
    if (!IsAlive() || !source_ || !IsScene() || !Engine::Current()) {
        Log::Error("document '" + Name() + "' cannot be built as a scene");
        return roots;
    }
    const Prepared* p = Prepare(true);
    if (!p) return roots;
    // p is a bare pointer into the prepared form, so this holds the form until the roots are
    // collected, even if the asset is released during the build.
    auto keep = prepared_;
    auto objs = Build(*p, Name(), nullptr, false);
    // Children follow their parent in the list, so top-level objects are scattered through it and
    // are found by their missing parent.
    for (size_t i = 0; i < p->nodes.size(); ++i)
        if (p->nodes[i].parent < 0) roots.push_back(objs[i]);
    return roots;
}

// A build that is running keeps its own hold on the prepared form, and outer templates have their
// own copies of the nodes and components, so neither loses its data here.
void DocumentAsset::ReleaseContent() {
    prepared_.reset();
    source_.reset();
}

}  // namespace engine
