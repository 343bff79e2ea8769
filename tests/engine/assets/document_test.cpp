/*
 * Parses JSON documents and checks the objects built from them. Three component types serve as
 * targets: one with a field of many kinds, one as a simple marker and one that cannot be copied.
 * The tests follow a document from Parse, through an optional template resolver, to Instantiate or
 * BuildScene, and compare the resulting tree and its references. Errors are judged by log lines or
 * by the text Parse returns, so a fresh World and its log matter to the counts.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/World.h"

namespace doctest {

// The values leave a gap, so the number 2 in a document must be taken as the value itself and not
// as a position in the list.
enum class Side { Left = 0, Right = 2 };

class DocProbe : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Side side = Side::Left;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Color color;
    engine::Rect rect;
    engine::Quaternion turn;
    std::vector<int> ints;
    std::vector<std::string> names;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<DocProbe> peer;
    std::vector<engine::Ref<engine::SceneObject>> list;

    // Not listed in ENGINE_COMPONENT, so it is no document field; only Awake writes it.
    bool targetSetAtAwake = false;
    // Records whether a reference was already in place when Awake ran. References filled in later
    // would leave this false even though the finished tree looks right.
    void Awake() override { targetSetAtAwake = static_cast<bool>(target) || static_cast<bool>(peer); }
};

class DocMarker : public engine::Component {
public:
    std::string note;
};

// Not copyable: built from its type and values each time.
class DocHolder : public engine::Component {
public:
    // A unique_ptr member deletes the copy constructor, and that is what makes this class a test
    // for building without copying.
    std::unique_ptr<int> owned;
    int value = 0;
    engine::Ref<DocMarker> marker;
};

}  // namespace doctest

// The names listed here are the keys a document may use under "fields"; any other key is reported
// as an unknown field.
ENGINE_COMPONENT(doctest::DocProbe, FIELD(flag), FIELD(count), FIELD(big), FIELD(ratio), FIELD(precise), FIELD(label),
                 FIELD(side), FIELD(v2), FIELD(v3), FIELD(color), FIELD(rect), FIELD(turn), FIELD(ints), FIELD(names),
                 FIELD(target), FIELD(peer), FIELD(list));
ENGINE_COMPONENT(doctest::DocMarker, FIELD(note));
ENGINE_COMPONENT(doctest::DocHolder, FIELD(value), FIELD(marker));

namespace {

using doctest::DocHolder;
using doctest::DocMarker;
using doctest::DocProbe;
using engine::DocumentAsset;
using engine::SceneObject;

// Records a failure with the parser's message but still returns null, because EXPECT does not end
// the test. Callers that need to stop add their own ASSERT.
std::shared_ptr<DocumentAsset> Doc(const std::string& name, const std::string& json) {
    std::string error;
    auto d = DocumentAsset::Parse(name, json, &error);
    EXPECT_NE(d, nullptr) << error;
    return d;
}

// Gives null for a null start object as well as for a path that leads nowhere, so lookups can be
// compared directly without a check in between.
SceneObject* Child(SceneObject* o, const char* path) {
    auto* t = o ? o->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

TEST(Document, TemplateBuildsEveryFieldKindAndReferenceBeforeAwake) {
    testsupport::World w;
    // Reference paths in a template start below its root: "Body/Close" is a grandchild, and the
    // empty path means the root itself. The list mixes an empty path, a null and a named child.
    auto doc = Doc("Panel", R"({"kind": "template", "root": {
        "name": "Panel", "layer": "UI", "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "DocProbe", "fields": {
            "flag": true, "count": -7, "big": 1798761600000, "ratio": 0.5, "precise": 0.125, "label": "hello",
            "side": 2, "v2": [1, 2], "v3": [1, 2, 3], "color": "#FF000080", "rect": [0, 0, 10, 20],
            "turn": [0, 0, 0, 1], "ints": [1, 2, 3], "names": ["a", "b"],
            "target": {"ref": "Body/Close"}, "peer": {"ref": "Body"}, "list": [{"ref": ""}, null, {"ref": "Hidden"}]}}],
        "children": [
            {"name": "Body", "components": [{"type": "DocProbe", "fields": {"label": "body"}}, {"type": "DocMarker"}],
             "children": [{"name": "Close"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "DocMarker", "enabled": false}]}
        ]}})");
    ASSERT_TRUE(doc);
    SceneObject* root = doc->Instantiate();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Panel(Clone)");
    // The document gives the layer by name, and the object holds its number.
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->Tag(), "Finish");
    EXPECT_EQ(root->transform().LocalPosition(), engine::Vector3(1, 2, 3));
    // The angle is compared with a tolerance because a rotation does not come back exactly after
    // conversion to and from Euler angles.
    EXPECT_NEAR(root->transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->transform().LocalScale(), engine::Vector3(2, 2, 2));

    auto* p = root->GetComponent<DocProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    // This value does not fit in 32 bits, so a reader that went through int would lose part of it.
    EXPECT_EQ(p->big, 1798761600000);
    EXPECT_EQ(p->ratio, 0.5f);
    EXPECT_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->side, doctest::Side::Right);
    EXPECT_EQ(p->v2, engine::Vector2(1, 2));
    EXPECT_EQ(p->v3, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p->color.r, 1.0f);
    // The last pair of hex digits is alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->rect, engine::Rect(0, 0, 10, 20));
    EXPECT_EQ(p->turn, engine::Quaternion::Identity());
    EXPECT_EQ(p->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));

    SceneObject* body = Child(root, "Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(p->target.Get(), Child(root, "Body/Close"));
    EXPECT_EQ(p->peer.Get(), body->GetComponent<DocProbe>());
    EXPECT_EQ(p->peer->label, "body");
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].Get(), root);
    // The null keeps its place as an empty reference, so the third entry is not moved up to the
    // second.
    EXPECT_EQ(p->list[1].Get(), nullptr);
    EXPECT_EQ(p->list[2].Get(), Child(root, "Hidden"));
    EXPECT_TRUE(p->targetSetAtAwake);

    SceneObject* hidden = Child(root, "Hidden");
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->GetComponent<DocMarker>()->enabled());
    // No error line means that every key and value in the document was accepted, including those
    // not compared above.
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 0u);

    // A second build is a tree of its own.
    SceneObject* again = doc->Instantiate(&root->transform());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform().Parent(), &root->transform());
    // The new tree sits under the first one, and both contain "Body/Close". The reference must
    // find the one below its own root.
    EXPECT_EQ(again->GetComponent<DocProbe>()->target.Get(), Child(again, "Body/Close"));
}

TEST(Document, NestedTemplatesAreCopiedWithTheirOwnReferencesAndOverrides) {
    testsupport::World w;
    std::map<std::string, std::shared_ptr<DocumentAsset>> library;
    // The position of 9, 9, 9 stands out on purpose: it shows which nested copies keep the
    // template's placement and which replace it.
    library["Slot"] = Doc("Slot", R"({"kind": "template", "root": {"name": "Slot", "position": [9, 9, 9],
        "components": [{"type": "DocProbe", "fields": {"target": {"ref": "Icon"}}}],
        "children": [{"name": "Icon", "components": [{"type": "DocMarker", "fields": {"note": "icon"}}]}]}})");
    // Nests the same template three times: twice with a new name and position, once in lower case
    // and inactive, and once with nothing changed. The marker path "Second/Icon" goes by the
    // replaced name and reaches inside a nested copy.
    auto shelf = Doc("Shelf", R"({"kind": "template", "root": {"name": "Shelf",
        "components": [{"type": "DocHolder", "fields": {"value": 4, "marker": {"ref": "Second/Icon"}}}],
        "children": [{"template": "Slot", "name": "First", "position": [1, 0, 0]},
                     {"template": "slot", "name": "Second", "position": [2, 0, 0], "active": false},
                     {"template": "Slot"}]}})");
    // Finds templates without regard to case, so "slot" and "Slot" give the same document. The
    // sizes are compared first because std::equal reads as many characters of name as k has.
    auto resolve = [&](const std::string& name) -> std::shared_ptr<DocumentAsset> {
        for (auto& [k, v] : library)
            if (k.size() == name.size() && std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                    return std::tolower(a) == std::tolower(b);
                }))
                return v;
        return nullptr;
    };
    shelf->SetTemplateResolver(resolve);
    // Names are listed as written and once per use, so neither case nor duplicates are evened out.
    EXPECT_EQ(shelf->NestedTemplates(), (std::vector<std::string>{"Slot", "slot", "Slot"}));

    SceneObject* root = shelf->Instantiate();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Shelf(Clone)");
    ASSERT_EQ(root->transform().ChildCount(), 3);
    SceneObject* first = Child(root, "First");
    SceneObject* second = Child(root, "Second");
    // The entry without a name takes the template's root name, and it does not get the "(Clone)"
    // ending that the outermost object has.
    SceneObject* third = Child(root, "Slot");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->transform().LocalPosition(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(third->transform().LocalPosition(), engine::Vector3(9, 9, 9));
    EXPECT_FALSE(second->ActiveSelf());
    for (SceneObject* slot : {first, second, third}) {
        SCOPED_TRACE(slot->Name());
        // The three copies come from one template, but each reference must point at the Icon
        // inside its own copy.
        EXPECT_EQ(slot->GetComponent<DocProbe>()->target.Get(), Child(slot, "Icon"));
    }
    auto* holder = root->GetComponent<DocHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->value, 4);
    EXPECT_EQ(holder->marker.Get(), Child(second, "Icon")->GetComponent<DocMarker>());
    EXPECT_EQ(holder->marker->note, "icon");
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 0u);
}

TEST(Document, SceneBuildsItsRootsWithReferencesAcrossThem) {
    testsupport::World w;
    auto scene = Doc("Level9", R"({"kind": "scene", "objects": [
        {"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "DocMarker", "fields": {"note": "p"}}]}]},
        {"name": "Driver", "components": [{"type": "DocProbe", "fields": {"target": {"ref": "Canvas/Panel"},
                                                                          "list": [{"ref": "Canvas"}]}}]}]})");
    ASSERT_TRUE(scene->IsScene());
    // A scene may have several roots, so there is no single object to return; the call gives null
    // and logs why.
    EXPECT_EQ(scene->Instantiate(), nullptr);
    EXPECT_TRUE(w.Log().Contains("is a scene"));
    // The lambda holds the document by shared pointer, so it stays alive for as long as the
    // registration does. The objects are built when the scene loads, not here.
    w.Engine().Scenes().Register("Level9", [scene](engine::Scene&) { scene->BuildScene(); });
    ASSERT_TRUE(w.Engine().Scenes().LoadScene("Level9"));
    auto roots = w.Engine().Scenes().ActiveScene()->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    auto* driver = roots[1]->GetComponent<DocProbe>();
    ASSERT_NE(driver, nullptr);
    // In a scene the path begins with the name of a root object, "Canvas/Panel", whereas a
    // template path begins below its root. This one crosses from one root to another.
    EXPECT_EQ(driver->target.Get(), Child(roots[0], "Panel"));
    EXPECT_EQ(driver->list.at(0).Get(), roots[0]);
    EXPECT_TRUE(driver->targetSetAtAwake);
}

// Each bad piece is one log line naming the document, the object and the field; the rest of
// the document is built.
TEST(Document, EachBadPieceIsLoggedAndTheRestIsBuilt) {
    struct Case {
        const char* what;
        // Goes into the root object ahead of other keys, so a non-empty text must end with a
        // comma.
        const char* rootExtra;   // keys added to the root object
        // Follows the "label" field, and the comma between them is added below, so the text must
        // not start with one.
        const char* fields;      // fields added to the root's DocProbe
        const char* expected;    // the log line contains this
    } cases[] = {
        {"unknown component type", R"("components": [{"type": "NoSuchThing"}, {"type": "DocProbe", "fields": {"label": "kept"}}],)",
         "", "document 'Bad', object 'Root', component 'NoSuchThing': unknown component type"},
        {"unknown field", "", R"("nope": 1)", "object 'Root', component 'DocProbe', field 'nope': unknown field"},
        {"text for a number", "", R"("count": "three")", "field 'count': expects a whole number, not a text"},
        {"number for a truth value", "", R"("flag": 1)", "field 'flag': expects true or false, not a whole number"},
        {"fraction for a whole number", "", R"("count": 1.5)", "field 'count': expects a whole number, not a number"},
        {"whole number out of range", "", R"("count": 9999999999)", "field 'count': the number 9999999999 is out of range"},
        {"short vector", "", R"("v3": [1, 2])", "field 'v3': expects [x, y, z], not a list of 2"},
        {"bad list item", "", R"("ints": [1, "x"])", "field 'ints': item 1: expects a whole number"},
        {"bad colour text", "", R"("color": "red")", "field 'color': expects [r, g, b, a]"},
        {"object that is no reference", "", R"("v2": {"x": 1})", "field 'v2': an object is no field value"},
        {"text for a reference", "", R"("target": "Panel")", "field 'target': expects a reference"},
        {"unresolved reference", "", R"("target": {"ref": "Panel/Missing"})", "field 'target': unresolved reference 'Panel/Missing'"},
        {"reference to an object without the component", "", R"("peer": {"ref": "Empty"})",
         "field 'peer': unresolved reference 'Empty': no DocProbe there"},
        {"reference naming an unknown type", "", R"("peer": {"ref": "Panel", "component": "Nope"})",
         "names the unknown component type 'Nope'"},
        {"bad placement", R"("position": [1, 2],)", "", "object 'Root', field 'position': expects [x, y, z]"},
        {"unknown object key", R"("colour": 3,)", "", "object 'Root', field 'colour': unknown key"},
        {"unknown layer", R"("layer": "Nowhere",)", "", "object 'Root', field 'layer': unknown layer 'Nowhere'"},
        {"missing nested template", "", "", "object 'Root/Gone', field 'template': the template 'Gone' is not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the error count starts at zero and one case cannot use up or
        // hide another's log line.
        testsupport::World w;
        // For the case "text for a number" this gives "label": "kept", "count": "three". The good
        // field stands beside the bad one to show that only the bad one is dropped.
        std::string probeFields = std::string(R"("label": "kept")") + (*c.fields ? std::string(", ") + c.fields : "");
        // A case that brings its own "components" list replaces the usual one, since the same key
        // must not appear twice in the object.
        std::string components = std::strstr(c.rootExtra, "components")
                                     ? ""
                                     : R"("components": [{"type": "DocProbe", "fields": {)" + probeFields + "}}],";
        // Panel and Empty are present in all cases because several references aim at them. The
        // case for the missing template is picked out by its text in what, so renaming it there
        // means renaming it here.
        std::string children = R"("children": [{"name": "Panel", "components": [{"type": "DocProbe", "fields": {"label": "panel"}}]},
                                               {"name": "Empty"})" +
                               std::string(std::string(c.what) == "missing nested template" ? R"(, {"template": "Gone"})" : "") + "]";
        std::string json = R"({"kind": "template", "root": {"name": "Root", )" + std::string(c.rootExtra) + components +
                           children + "}}";
        auto doc = Doc("Bad", json);
        ASSERT_TRUE(doc);
        // Finds no template at all, which only matters to the case that nests "Gone".
        doc->SetTemplateResolver([](const std::string&) { return nullptr; });
        SceneObject* root = doc->Instantiate();
        ASSERT_NE(root, nullptr);
        // Exactly one line, so a bad piece must not cause follow-up errors elsewhere in the tree.
        EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(w.Log().Contains(c.expected)) << (w.Log().Entries().empty() ? "" : w.Log().Entries().back().text);
        auto* probe = root->GetComponent<DocProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->label, "kept");
        SceneObject* panel = Child(root, "Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetComponent<DocProbe>()->label, "panel");
        // Logged once, not at every build.
        doc->Instantiate();
        // The same World is still in use, so the count covers both builds; a second report would
        // make it 2.
        EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 1u);
    }
}

TEST(Document, MalformedDocumentsAreRefusedWithTheirLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"broken JSON", "{\"kind\": \"template\",\n \"root\": {\"name\": \"A\",,}}", "line 2, column"},
        {"no kind", R"({"root": {}})", "a document is"},
        {"unknown kind", R"({"kind": "prefab", "root": {}})", "unknown document kind 'prefab'"},
        {"template without root", R"({"kind": "template"})", "a template needs a \"root\" object"},
        {"scene without objects", R"({"kind": "scene", "objects": {}})", "a scene needs a list"},
        {"stray top-level key", R"({"kind": "scene", "objects": [], "extra": 1})", "unknown key 'extra'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(DocumentAsset::Parse("Broken", c.text, &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    engine::LogCapture log;
    // Without an error argument the reason goes to the log, with the document's name in front of
    // the line.
    EXPECT_EQ(DocumentAsset::Parse("Broken", "{"), nullptr);
    EXPECT_TRUE(log.Contains("document 'Broken': line 1"));
}

TEST(Document, TemplateNestingItselfIsAProblemNotALoop) {
    testsupport::World w;
    auto loop = Doc("Loop", R"({"kind": "template", "root": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    // The resolver is stored in the document it returns. Capturing a shared pointer there would
    // make the document own itself and never be freed, so the lambda holds a weak one and locks it
    // for each call.
    std::weak_ptr<DocumentAsset> self = loop;
    loop->SetTemplateResolver([self](const std::string&) { return self.lock(); });
    // Validate reports the problem without building anything. The repeated name in "Loop/Loop" is
    // the nested entry below the root, where the template turns up inside itself.
    auto problems = loop->Validate();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Describe(), "object 'Loop/Loop', field 'template': the template 'Loop' contains itself");
    SceneObject* root = loop->Instantiate();
    ASSERT_NE(root, nullptr);
    // The build ends instead of recursing, and the root is still returned with one child.
    EXPECT_EQ(root->transform().ChildCount(), 1);
}

TEST(Document, DestroyedTemplateBuildsNothing) {
    testsupport::World w;
    auto doc = Doc("Gone", R"({"kind": "template", "root": {"name": "Gone"}})");
    // The shared pointer still holds the document, so the call below is valid C++; Destroy marks
    // the template as unloaded, after which Instantiate returns null and logs it.
    doc->Destroy();
    EXPECT_EQ(doc->Instantiate(), nullptr);
    EXPECT_TRUE(w.Log().Contains("template 'Gone' was unloaded"));
}

}  // namespace
