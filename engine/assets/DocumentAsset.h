#pragma once
// A template or scene document: an object tree written in JSON.
//
//   {"kind": "template", "root": OBJECT}
//   {"kind": "scene", "objects": [OBJECT, ...]}
//
//   OBJECT = {"name": "Panel", "active": true, "layer": "UI" (or a number), "tag": "Untagged",
//             "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//             "components": [{"type": "Button", "enabled": true, "fields": {"field": VALUE}}],
//             "children": [OBJECT, ...]}
//          | {"template": "ItemSlot", "name": ..., "active": ..., "layer": ..., "tag": ...,
//             "position": ..., "rotation": ..., "scale": ...}   (an instance of another template,
//             its root's name and placement overridden)
//
// Field values are those of engine/assets/FieldCodec.h. A reference is the path of an object
// within the document: in a template from the root ("" is the root itself, "Panel/Close" a
// grandchild), in a scene from a root object ("Canvas/Panel"); it stands for the object, or
// for its first component of the field's type (or of the type named with "component").
//
// Building is all or nothing per piece: an unknown component type, unknown field, wrong value
// type, unresolved reference or missing template is a problem logged with the document, object
// path and field, and the rest of the document is still built. Asset fields are set by asset
// name and looked up among the loaded bundles at each build (AssetFieldCodec.h). The first build checks the
// document and keeps a prepared form, so later builds only copy.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class SceneObject;
class Transform;
struct ComponentField;

struct DocumentProblem {
    std::string object;     // path from the document's top, names joined by '/'
    std::string component;  // empty when the problem is the object's own
    std::string field;      // empty when the problem is not one field's
    std::string reason;
    // "object 'A/B', component 'Button', field 'onClick': reason"
    std::string Describe() const;
};

class DocumentAsset : public Asset {
    struct Source;
    struct Key {};

public:
    // Finds a template by name for the instances a document nests.
    using TemplateResolver = std::function<std::shared_ptr<DocumentAsset>(const std::string& name)>;

    // Reads a document's JSON text. Malformed JSON or a document of neither kind: nullptr, with
    // the reason in error when given, else logged.
    static std::shared_ptr<DocumentAsset> Parse(std::string name, std::string_view json, std::string* error = nullptr);
    ~DocumentAsset() override;
    DocumentAsset(const DocumentAsset&) = delete;
    DocumentAsset& operator=(const DocumentAsset&) = delete;

    static bool Holds(AssetType t) { return t == AssetType::Document; }

    bool IsScene() const;
    bool IsTemplate() const { return !IsScene(); }
    // The root object's name as written (templates).
    std::string RootName() const;
    // The bundle this document was loaded from (its nested templates are looked for there first).
    const std::string& BundleName() const { return bundleName_; }
    void SetBundleName(std::string bundle) { bundleName_ = std::move(bundle); }

    // Where nested templates come from. By default: this document's bundle, then every loaded
    // template document and every loaded bundle (the built-in resources among them).
    void SetTemplateResolver(TemplateResolver resolver);
    // The template names this document nests directly, in document order.
    std::vector<std::string> NestedTemplates() const;

    // Builds a copy of a template below parent (or at the root of the active scene), named
    // after its root with "(Clone)". nullptr for a scene, a destroyed asset or no engine.
    SceneObject* Instantiate(Transform* parent = nullptr);
    // Builds a scene's root objects into the active scene; empty for a template.
    std::vector<SceneObject*> BuildScene();

    // Checks the document without building or logging; its problems in document order
    // (those of the templates it nests are theirs).
    std::vector<DocumentProblem> Validate();

    // One asset name an asset field of the document is set to (see AssetFieldCodec.h), those
    // of nested templates included; the names are looked up afresh at every build.
    struct AssetUse {
        std::string object;
        std::string component;
        const ComponentField* field = nullptr;
        std::string name;
    };
    std::vector<AssetUse> AssetReferences();

    struct Prepared;
    DocumentAsset(Key, std::string name, std::shared_ptr<const Source> source);

protected:
    void ReleaseContent() override;

private:
    const Prepared* Prepare(bool log);

    std::shared_ptr<const Source> source_;
    std::shared_ptr<const Prepared> prepared_;
    std::string bundleName_;
    TemplateResolver resolver_;
    bool preparing_ = false;
    friend struct DocumentPreparer;
};

}  // namespace engine
