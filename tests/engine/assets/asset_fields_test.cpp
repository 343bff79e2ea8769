/*
 * Each test writes small JSON documents into a temporary content folder, and most of them pack
 * these into bundles, load the bundles and look at component fields that name assets. The fixture
 * supplies the steps, and their order matters: Put before Pack, Pack before LoadAll, LoadAll
 * before anything is looked up by name. A name is checked when content is packed, where an unknown
 * one stops the pack, and again when a document is instantiated, where it is logged and the field
 * stays empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/Font.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Sprite.h"
#include "support/World.h"

namespace assetfieldtest {
// A component with an asset field of every kind.
class Looks : public engine::Component {
public:
    // The sprite is held by value, so an empty optional means no sprite and the tests compare its
    // contents. The other kinds are shared pointers, which lets a test check that two fields hold
    // the same object.
    std::optional<engine::Sprite> icon;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Font> font;
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::DocumentAsset> slotTemplate;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // A plain field next to the asset fields: it shows that the asset flag is not set on
    // everything and that a failed reference does not stop the remaining fields from being read.
    int count = 0;
};
}  // namespace assetfieldtest
// Documents and ComponentRegistry::Find use the type name without its namespace, "Looks".
ENGINE_COMPONENT(assetfieldtest::Looks, FIELD(icon), FIELD(material), FIELD(font), FIELD(clip), FIELD(slotTemplate),
                 FIELD(clips), FIELD(count));

namespace {

namespace fs = std::filesystem;
using namespace engine;
using assetfieldtest::Looks;

// Every name here exists in SetUp. The null in the middle of clips is deliberate: it must keep its
// place, so the list comes out with three entries and an empty second one.
const char* kLooksFields = R"("icon": "star", "material": "ui-gray", "font": "ARLRDBD", "clip": "click",
    "slotTemplate": "ItemSlot", "clips": ["click", null, "coin"], "count": 2)";

// The text is spliced in raw between the braces of "fields", so pass name and value pairs without
// outer braces. For example, "clip": 5 becomes {"type": "Looks", "fields": {"clip": 5}}. The
// components sit on the child Body, which is why pack errors name the object 'Panel/Body'.
std::string Panel(const std::string& looksFields) {
    return R"({"kind": "template", "root": {"name": "Panel", "children": [{"name": "Body", "components": [
        {"type": "Looks", "fields": {)" +
           looksFields + R"(}},
        {"type": "SpriteRenderer", "fields": {"sprite": "star", "sortingOrder": 4}}]}]}})";
}

// Content with an asset of every kind that documents can name, each in its own bundle.
class AssetFieldsTest : public ::testing::Test {
protected:
    // No document here refers to an asset, so this content packs without errors by itself and each
    // test adds its own Panel. Loading is a scene so that a template field naming it can be shown
    // to fail.
    void SetUp() override {
        Put("Atlas/common.atlas", R"({"sprites": [{"name": "star", "size": [32, 32]}, {"name": "moon", "size": [8, 16]}]})");
        Put("Audios/click.clip", R"({"length": 0.25})");
        Put("Audios/coin.clip", R"({"length": 1.5})");
        Put("Fonts/ARLRDBD.font", "{}");
        Put("materials/ui-gray.material", R"({"shader": "UI/Gray"})");
        Put("Blueprints/ItemSlot.blueprint", R"({"kind": "template", "root": {"name": "ItemSlot"}})");
        Put("Builtin/Loading.scene", R"({"kind": "scene", "objects": [{"name": "Launcher"}]})");
    }
    // Tests write the same path repeatedly and rely on the later text replacing the earlier one.
    void Put(const std::string& rel, const std::string& bytes) { content.Write(rel, bytes); }
    ContentPacker::Report Pack() {
        // LoadAll walks the subfolder named like the last argument, so the two must change
        // together. The builtin.bundle path lies beside that folder and is therefore not loaded by
        // LoadAll.
        return ContentPacker::Pack({content.Str(), out.string(), (out / "builtin.bundle").string(), "Android"});
    }
    void LoadAll() {
        for (auto& e : fs::recursive_directory_iterator(out / "Android")) {
            // Apart from these two files, everything under the folder must open as a bundle, or
            // the assertion below fails.
            if (!e.is_regular_file() || e.path().filename() == "AssetInfo.txt" || e.path().filename() == "Android") continue;
            auto b = Bundle::LoadFromFile(e.path().string());
            ASSERT_TRUE(b) << e.path();
            bundles.push_back(b);
        }
    }

    // The order of these members matters: out is initialised from world, so world must be declared
    // first. Destruction runs in reverse, which releases the bundles before the world goes.
    testsupport::World world;
    testsupport::TempDir content;
    fs::path out = world.Dir().Path() / "packed";
    // Holding the bundles keeps them loaded, since a bundle is unloaded when its last holder lets
    // go.
    std::vector<std::shared_ptr<Bundle>> bundles;
};

TEST_F(AssetFieldsTest, ReferencesByNameArePackedAndResolvedAtInstantiation) {
    Put("Blueprints/Panel.blueprint", Panel(kLooksFields));
    auto report = Pack();
    ASSERT_TRUE(report.ok) << report.error;
    LoadAll();
    auto panel = Bundle::FindTemplate("Panel");
    ASSERT_TRUE(panel);
    SceneObject* o = panel->Instantiate();
    ASSERT_TRUE(o);
    // A missing Body becomes a null pointer here, so the assertion below reports it before
    // anything is dereferenced.
    SceneObject* body = o->transform().Find("Body") ? &o->transform().Find("Body")->gameObject() : nullptr;
    ASSERT_TRUE(body);
    auto* looks = body->GetComponent<Looks>();
    ASSERT_TRUE(looks);
    ASSERT_TRUE(looks->icon);
    // The third value is the atlas the sprite came from, named after the file common.atlas.
    EXPECT_EQ(*looks->icon, (Sprite{"star", {32, 32}, "common"}));
    ASSERT_TRUE(looks->material);
    EXPECT_EQ(looks->material->shaderName, "UI/Gray");
    ASSERT_TRUE(looks->font);
    EXPECT_EQ(looks->font->Name(), "ARLRDBD");
    ASSERT_TRUE(looks->clip);
    EXPECT_EQ(looks->clip->Name(), "click");
    EXPECT_FLOAT_EQ(looks->clip->Length(), 0.25f);
    ASSERT_TRUE(looks->slotTemplate);
    SceneObject* slot = looks->slotTemplate->Instantiate();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Name(), "ItemSlot(Clone)");
    ASSERT_EQ(looks->clips.size(), 3u);
    EXPECT_EQ(looks->clips[0], looks->clip);  // the same loaded asset
    EXPECT_FALSE(looks->clips[1]);
    ASSERT_TRUE(looks->clips[2]);
    EXPECT_FLOAT_EQ(looks->clips[2]->Length(), 1.5f);
    EXPECT_EQ(looks->count, 2);

    // The engine's own component gets its sprite by name from the same document, just as the test
    // component does.
    auto* sr = body->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr);
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->size, Vector2(32, 32));
    EXPECT_EQ(sr->sortingOrder, 4);

    // Every build looks the names up again: a second instance holds the same assets.
    SceneObject* again = panel->Instantiate();
    EXPECT_EQ(again->transform().Find("Body")->gameObject().GetComponent<Looks>()->clip, looks->clip);
    EXPECT_FALSE(world.Log().Contains("no loaded bundle"));
}

TEST_F(AssetFieldsTest, APackWithAMissingOrMistypedReferenceStops) {
    // Each case sets a single field to a name that cannot be resolved for that field's kind. The
    // name may be unknown, or may belong to an asset of another kind, as with the font given to
    // clip. In the list case "click" is valid, so the error must name the element 'bang'.
    struct Case {
        const char* field;
        const char* value;
        const char* reason;
    } cases[] = {
        {"icon", "\"sun\"", "no bundle holds the sprite 'sun'"},
        {"material", "\"ui-grey\"", "no bundle holds the Material 'ui-grey'"},
        {"font", "\"Arial\"", "no bundle holds the Font 'Arial'"},
        {"clip", "\"ARLRDBD\"", "no bundle holds the AudioClip 'ARLRDBD'"},  // a font, not a clip
        {"slotTemplate", "\"Loading\"", "no bundle holds the template 'Loading'"},  // a scene
        {"clips", "[\"click\", \"bang\"]", "no bundle holds the AudioClip 'bang'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Put("Blueprints/Panel.blueprint", Panel(std::string("\"") + c.field + "\": " + c.value));
        auto report = Pack();
        EXPECT_FALSE(report.ok);
        // The whole message is compared. For icon it reads: Blueprints/Panel.blueprint: object
        // 'Panel/Body', component 'Looks', field 'icon': no bundle holds the sprite 'sun'.
        EXPECT_EQ(report.error, std::string("Blueprints/Panel.blueprint: object 'Panel/Body', component 'Looks', field '") +
                                    c.field + "': " + c.reason);
    }
    // A reference that is not a name at all is a problem of the document itself.
    Put("Blueprints/Panel.blueprint", Panel(R"("clip": 5)"));
    auto report = Pack();
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("field 'clip': expects an asset name or null"), std::string::npos) << report.error;
    // An empty name gets its own message instead of being reported as an asset that no bundle
    // holds.
    Put("Blueprints/Panel.blueprint", Panel(R"("clip": "")"));
    report = Pack();
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("not an empty name"), std::string::npos) << report.error;
}

TEST_F(AssetFieldsTest, AClipSetFromADocumentWithoutItsBundleIsLoggedAndLeftEmpty) {
    // The document is parsed straight from text with no bundle loaded. Validate still finds
    // nothing wrong, because an asset name without a loaded bundle is not an error of the
    // document.
    auto doc = DocumentAsset::Parse("Speaker", R"({"kind": "template", "root": {"name": "Speaker",
        "components": [{"type": "Looks", "fields": {"clip": "coin", "count": 1}}]}})");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->Validate().empty());
    auto refs = doc->AssetReferences();
    // One reference, not two: count is a plain field and is not listed.
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].object, "Speaker");
    EXPECT_EQ(refs[0].name, "coin");
    EXPECT_EQ(refs[0].field->assetKind(), "AudioClip");

    SceneObject* first = doc->Instantiate();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetComponent<Looks>()->clip);
    EXPECT_EQ(first->GetComponent<Looks>()->count, 1);  // the rest is built
    EXPECT_TRUE(world.Log().Contains(
        "document 'Speaker', object 'Speaker', component 'Looks', field 'clip': no loaded bundle holds the AudioClip 'coin'"));

    // Once the clip's bundle is loaded, the next build finds it.
    auto report = Pack();
    ASSERT_TRUE(report.ok) << report.error;
    LoadAll();
    // The same parsed document is built again without parsing it anew, so the earlier failed
    // lookup must not have been remembered.
    SceneObject* second = doc->Instantiate();
    ASSERT_TRUE(second->GetComponent<Looks>()->clip);
    EXPECT_FLOAT_EQ(second->GetComponent<Looks>()->clip->Length(), 1.5f);
}

TEST_F(AssetFieldsTest, FieldsAreRegisteredAsAssetFieldsAndReadSetsThemAtOnce) {
    const ComponentType* t = ComponentRegistry::Find("Looks");
    ASSERT_TRUE(t);
    for (const char* f : {"icon", "material", "font", "clip", "slotTemplate", "clips"}) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(t->Field(f));
        EXPECT_TRUE(t->Field(f)->asset);
        // The asset and reference flags are separate, and an asset field must not carry both.
        EXPECT_FALSE(t->Field(f)->reference);
    }
    EXPECT_FALSE(t->Field("count")->asset);
    EXPECT_EQ(t->Field("clips")->kind(), "list of AudioClip");

    ASSERT_TRUE(Pack().ok);
    LoadAll();
    Looks looks;
    // Calling read directly sets the field without building a document, so the lookup result and
    // error text can be checked on their own.
    FieldValue name;
    name.kind = FieldValue::Kind::String;
    name.text = "moon";
    std::string error;
    ASSERT_TRUE(t->Field("icon")->read(looks, name, error)) << error;
    EXPECT_EQ(looks.icon->size, Vector2(8, 16));
    name.text = "nothing";
    EXPECT_FALSE(t->Field("icon")->read(looks, name, error));
    EXPECT_EQ(error, "no loaded bundle holds the sprite 'nothing'");
    // The failed read also cleared the field, which held "moon" from the call before.
    EXPECT_FALSE(looks.icon);
    // A default-made value counts as no asset: read accepts it and clip is empty.
    FieldValue none;
    ASSERT_TRUE(t->Field("clip")->read(looks, none, error));
    EXPECT_FALSE(looks.clip);
}

}  // namespace
