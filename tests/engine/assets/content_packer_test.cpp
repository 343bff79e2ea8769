/*
 * Packs a small content folder and inspects the result, both as files on disk and through the
 * engine's own bundle, manifest and resource loaders. The fixture writes fresh content before each
 * test; a test then adds or removes files, calls Pack and looks at the report and the output
 * folder. Between them the tests cover the file list with its checksums, dependencies between
 * bundles, exact table cells, repeatable output and the messages for refused content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DependencyManifest.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/TableAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/World.h"

namespace packtest {
// Gives the packed template one plain field and one reference, so the tests can check field
// validation as well as a reference that survives packing, loading and instantiating.
class PackProbe : public engine::Component {
public:
    int count = 0;
    engine::Ref<engine::SceneObject> target;
};
}  // namespace packtest
ENGINE_COMPONENT(packtest::PackProbe, FIELD(count), FIELD(target));

namespace {

namespace fs = std::filesystem;
using engine::ContentPacker;

// The reference "Close" names a child of the root. The nested ItemSlot lives in a file of its own,
// which makes this template's bundle depend on that one.
const char* kPanel = R"({"kind": "template", "root": {"name": "uiMainInterface",
    "components": [{"type": "PackProbe", "fields": {"count": 3, "target": {"ref": "Close"}}}],
    "children": [{"name": "Close"}, {"template": "ItemSlot", "name": "Slot"}]}})";
// Also written as itemblueprints1.blueprint, where the root name differs from the file name.
// Level1.scene nests it as "itemblueprints1", so templates are looked up by file name, not by root
// name.
const char* kSlot = R"({"kind": "template", "root": {"name": "ItemSlot"}})";

// A small content folder with one file of every kind.
class PackerTest : public ::testing::Test {
protected:
    testsupport::World w;
    testsupport::TempDir content;

    // Runs before each test, so a test may add or delete content without affecting the next. The
    // expected names, counts and dependencies in the tests follow from this list, so a file added
    // here changes them.
    void SetUp() override {
        Put("README.md", "not packed");
        Put("Blueprints/uiMainInterface.blueprint", kPanel);
        Put("Blueprints/ItemSlot.blueprint", kSlot);
        // This text would stop the packing if it were parsed. Since the tests expect success, a
        // file whose name begins with a dot has to be skipped before it is read as a document.
        Put("Blueprints/.hidden.blueprint", "{ not even JSON");
        Put("Blueprints/ItemSlot.blueprint.meta", "ignored");
        // Covers the quoting rules in two rows with CRLF line ends: a comma inside quotes, a
        // backslash followed by the letter n (two characters, not a line break), doubled quotes,
        // and a real line break inside a quoted cell.
        Put("Excel/ExcelAsset/SceneArea.csv", "id,scene_id,list\r\n1,\"[1,2]\",a\\nb\r\n2,\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
        // Starts with the three bytes of a UTF-8 byte order mark. The hex escape ends before "id"
        // because "i" is no hex digit. The row "7," has an empty second cell, not a missing one.
        Put("Excel/ExcelAsset/Config.csv", "\xEF\xBB\xBFid,value\n7,\n");
        Put("Json/Map1.json", "{\"regions\": []}");
        Put("Atlas/common.atlas", R"({"sprites": [{"name": "star", "size": [32, 32]}]})");
        Put("Audios/click.clip", R"({"length": 0.25})");
        Put("Fonts/ARLRDBD.font", "{}");
        Put("materials/ui-gray.material", R"({"shader": "UI/Gray"})");
        Put("level1/Level1.scene", R"({"kind": "scene", "objects": [{"name": "Map", "children": [{"template": "itemblueprints1"}]}]})");
        Put("level1/itemblueprints1.blueprint", kSlot);
        // The length is given because the first byte is zero; built from the bare literal, the
        // string would be empty.
        Put("Dlls/dll/DyncDll.bytes", std::string("\0\1\2", 3));
        Put("Dlls/dll/PyncDll.bytes", "pdb");
        // Files under Builtin go into builtin.bundle instead of getting bundles of their own, so
        // they do not count towards the report's number of bundles.
        Put("Builtin/Loading.scene", R"({"kind": "scene", "objects": [{"name": "Launcher"}]})");
        Put("Builtin/AlphaMat.material", R"({"shader": "Build_In/Standard", "colors": {"_Color": [1, 1, 1, 0.3]}})");
        Put("Builtin/Localization/English.txt", "hello");
    }
    void Put(const std::string& rel, const std::string& bytes) { content.Write(rel, bytes); }
    // The last argument names the platform and becomes the folder that holds the bundles, the
    // manifest and the list. The built-in bundle gets its own path, here next to that folder.
    ContentPacker::Report Pack(const fs::path& out) {
        return ContentPacker::Pack({content.Str(), out.string(), (out / "builtin.bundle").string(), "Android"});
    }
    // Maps each file's path below dir, written with forward slashes, to its bytes. Comparing two
    // such maps compares names and contents at once.
    static std::map<std::string, std::string> Files(const fs::path& dir) {
        std::map<std::string, std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = testsupport::ReadFile(e.path());
        return out;
    }
};

TEST_F(PackerTest, WritesBundlesManifestAndListsThatMatchTheFiles) {
    fs::path out = w.Dir().Path() / "packed";
    auto report = Pack(out);
    ASSERT_TRUE(report.ok) << report.error;
    // Seventeen written files less README, the hidden one, the .meta and three built-ins would not
    // give this number by themselves: the two tables share one bundle, and so do the two files in
    // Dlls/dll.
    EXPECT_EQ(report.bundles, 11);
    auto files = Files(out);
    std::set<std::string> names;
    for (auto& [rel, bytes] : files) names.insert(rel);
    // Bundle paths are the source paths in lower case without extension. Android/Android is the
    // manifest's bundle, which bears the platform's name.
    EXPECT_EQ(names, (std::set<std::string>{"Android/Android", "Android/AssetInfo.txt", "Android/atlas/common",
                                            "Android/audios/click", "Android/blueprints/itemslot",
                                            "Android/blueprints/uimaininterface", "Android/dlls/dll",
                                            "Android/excel/excelasset", "Android/fonts/arlrdbd", "Android/json/map1",
                                            "Android/level1/itemblueprints1", "Android/level1/level1",
                                            "Android/materials/ui-gray", "builtin.bundle"}));

    // Every file but the list itself is listed with its MD5 and size, sorted.
    std::istringstream list(files["Android/AssetInfo.txt"]);
    // A line has the form "/path#md5#size", so the first and last "#" mark off the three parts.
    std::string line;
    std::vector<std::string> listed;
    while (std::getline(list, line)) {
        SCOPED_TRACE(line);
        auto a = line.find('#'), b = line.rfind('#');
        // The two positions are equal when a line has a single "#" or none, so this has to hold
        // before the parts are cut out.
        ASSERT_NE(a, b);
        std::string path = line.substr(0, a);
        ASSERT_EQ(path[0], '/');
        // The listed path starts with a slash, so it can be appended to the platform folder
        // directly. at() throws for a listed file that was not written.
        const std::string& bytes = files.at("Android" + path);
        EXPECT_EQ(line.substr(a + 1, b - a - 1), ContentPacker::Md5Hex(bytes));
        EXPECT_EQ(line.substr(b + 1), std::to_string(bytes.size()));
        listed.push_back(path);
    }
    // Eleven bundles and the manifest's bundle. The list cannot hold its own checksum, and
    // builtin.bundle lies outside the platform folder.
    EXPECT_EQ(listed.size(), 12u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // The lines above compare Md5Hex with the packer's own use of MD5, so a shared mistake would
    // go unnoticed. This well-known digest of "abc" ties the function to the standard.
    EXPECT_EQ(ContentPacker::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");

    ASSERT_TRUE(engine::BuiltinResources::Open((out / "builtin.bundle").string()));
    auto unpack = engine::BuiltinResources::Load<engine::TextAsset>("UnpackAssets");
    ASSERT_TRUE(unpack);
    // The built-in bundle carries a copy of the list under this name, byte for byte the same as
    // the file.
    EXPECT_EQ(unpack->Text(), files["Android/AssetInfo.txt"]);
    // The name is the path below Builtin without extension, and case does not matter: the file is
    // Localization/English.txt.
    EXPECT_EQ(engine::BuiltinResources::Load<engine::TextAsset>("localization/english")->Text(), "hello");
    EXPECT_EQ(engine::BuiltinResources::Load<engine::Material>("AlphaMat")->GetColor("_Color").a, 0.3f);
    // Loading exists only in the built-in bundle, which has to be open by now for the scene to be
    // found.
    ASSERT_TRUE(w.Engine().Scenes().LoadScene("Loading"));
    EXPECT_TRUE(w.Log().Contains("scene loaded: Loading"));
    EXPECT_NE(engine::SceneObject::Find("Launcher"), nullptr);

    auto manifestBundle = engine::Bundle::LoadFromFile((out / "Android/Android").string());
    auto manifest = manifestBundle->LoadAsset<engine::DependencyManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // The manifest does not count its own bundle, unlike the file list above with its twelve
    // lines.
    EXPECT_EQ(manifest->AllBundles().size(), 11u);
    EXPECT_EQ(manifest->Hash("excel/excelasset"), ContentPacker::Md5Hex(files["Android/excel/excelasset"]));
    EXPECT_EQ(manifest->DirectDependencies("blueprints/uimaininterface"), (std::vector<std::string>{"blueprints/itemslot"}));
    EXPECT_EQ(manifest->DirectDependencies("level1/level1"), (std::vector<std::string>{"level1/itemblueprints1"}));

    auto dll = engine::Bundle::LoadFromFile((out / "Android/dlls/dll").string());
    EXPECT_EQ(dll->AssetNames(), (std::vector<std::string>{"DyncDll", "PyncDll"}));
    EXPECT_EQ(dll->LoadAsset<engine::TextAsset>("DyncDll")->Bytes(), std::string("\0\1\2", 3));

    // The panel nests ItemSlot from this bundle, so it is loaded first and kept in a variable
    // while the panel is built, though nothing else here uses it.
    auto slots = engine::Bundle::LoadFromFile((out / "Android/blueprints/itemslot").string());
    auto panel = engine::Bundle::LoadFromFile((out / "Android/blueprints/uimaininterface").string());
    engine::SceneObject* built = panel->LoadAsset<engine::DocumentAsset>("uimaininterface")->Instantiate();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "uiMainInterface(Clone)");
    EXPECT_NE(built->transform().Find("Slot"), nullptr);
    // The reference must lead to the Close object of the new instance, which shows that it was
    // resolved after loading.
    EXPECT_EQ(built->GetComponent<packtest::PackProbe>()->target.Get(), &built->transform().Find("Close")->gameObject());
}

TEST_F(PackerTest, TableCellsAreKeptExactlyAsWritten) {
    fs::path out = w.Dir().Path() / "packed";
    ASSERT_TRUE(Pack(out).ok);
    auto b = engine::Bundle::LoadFromFile((out / "Android/excel/excelasset").string());
    auto tables = b->LoadAsset<engine::TableAsset>("ExcelAsset");
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->Tables().size(), 2u);
    // SetUp writes SceneArea first, yet Config comes first here, so the order of the tables does
    // not follow the order of writing.
    EXPECT_EQ(tables->Tables()[0].fileName, "Config");
    const engine::Table* area = tables->Find("SceneArea");
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->rows.size(), 2u);
    EXPECT_EQ(area->rows[0].keys, (std::vector<std::string>{"id", "scene_id", "list"}));
    // The third cell still holds a backslash and the letter n; the packer does not turn written
    // escapes into line breaks.
    EXPECT_EQ(area->rows[0].values, (std::vector<std::string>{"1", "[1,2]", "a\\nb"}));
    // Doubled quotes become one, and the line break inside the quotes stays part of the cell
    // instead of ending the row.
    EXPECT_EQ(area->rows[1].values, (std::vector<std::string>{"2", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(area->rows[1].id, "2");
    EXPECT_EQ(area->rows[1].fileName, "SceneArea");
    const engine::Table* config = tables->Find("Config");
    EXPECT_EQ(config->rows.at(0).keys.at(0), "id") << "the byte order mark is not part of the first column";
    EXPECT_EQ(config->rows.at(0).values, (std::vector<std::string>{"7", ""}));
}

TEST_F(PackerTest, PackingTwiceGivesTheSameBytesAndDropsWhatIsGone) {
    fs::path first = w.Dir().Path() / "one", second = w.Dir().Path() / "two";
    ASSERT_TRUE(Pack(first).ok);
    ASSERT_TRUE(Pack(second).ok);
    // Equal maps mean the same file names and the same bytes, so the output must not depend on the
    // folder it is written to.
    EXPECT_EQ(Files(first), Files(second));
    fs::remove(content.Path() / "Audios/click.clip");
    // Packs into the folder that already holds the earlier result. The bundle whose source is gone
    // must disappear, along with the folder it leaves empty and its line in the list.
    ASSERT_TRUE(Pack(first).ok);
    EXPECT_FALSE(fs::exists(first / "Android/audios/click"));
    EXPECT_FALSE(fs::exists(first / "Android/audios"));
    EXPECT_EQ(testsupport::ReadFile(first / "Android/AssetInfo.txt").find("/audios/"), std::string::npos);
}

// The first problem stops the packing, naming the file, the line or object path and the reason.
TEST_F(PackerTest, RefusesBrokenContentNamingFileAndPlace) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"broken JSON", "Blueprints/Broken.blueprint", "{\"kind\": \"template\",\n  \"root\": {\"name\": }\n}",
         "Blueprints/Broken.blueprint: line 2, column"},
        {"unknown component type", "Blueprints/Bad.blueprint",
         R"({"kind": "template", "root": {"name": "Bad", "children": [{"name": "In", "components": [{"type": "Nope"}]}]}})",
         "Blueprints/Bad.blueprint: object 'Bad/In', component 'Nope': unknown component type"},
        {"unknown field", "Blueprints/Bad.blueprint",
         R"({"kind": "template", "root": {"name": "Bad", "components": [{"type": "PackProbe", "fields": {"cont": 1}}]}})",
         "object 'Bad', component 'PackProbe', field 'cont': unknown field"},
        {"wrong value type", "Blueprints/Bad.blueprint",
         R"({"kind": "template", "root": {"name": "Bad", "components": [{"type": "PackProbe", "fields": {"count": true}}]}})",
         "field 'count': expects a whole number, not a truth value"},
        {"unresolved reference", "Blueprints/Bad.blueprint",
         R"({"kind": "template", "root": {"name": "Bad", "components": [{"type": "PackProbe", "fields": {"target": {"ref": "Gone"}}}]}})",
         "field 'target': unresolved reference 'Gone'"},
        {"unknown template", "Blueprints/Bad.blueprint",
         R"({"kind": "template", "root": {"name": "Bad", "children": [{"template": "Nowhere"}]}})",
         "the template 'Nowhere' is not found"},
        {"scene in a template file", "Blueprints/Bad.blueprint", R"({"kind": "scene", "objects": []})",
         "a .blueprint file holds a template document"},
        {"unclosed quote", "Excel/ExcelAsset/Bad.csv", "id,name\n1,\"open\n2,x\n", "Excel/ExcelAsset/Bad.csv:2: a quoted cell is not closed"},
        {"stray quote", "Excel/ExcelAsset/Bad.csv", "id,name\n1,ab\"c\n", "Excel/ExcelAsset/Bad.csv:2: a quote inside a cell"},
        {"text after a closing quote", "Excel/ExcelAsset/Bad.csv", "id,name\n1,\"ab\"c\n", "Bad.csv:2: a quoted cell goes on"},
        {"short row", "Excel/ExcelAsset/Bad.csv", "id,a,b\n1,2,3\n\n4,5\n", "Excel/ExcelAsset/Bad.csv:4: 2 cells where the header has 3"},
        {"first column not id", "Excel/ExcelAsset/Bad.csv", "key,value\n1,2\n", "Bad.csv:1: the first column must be \"id\""},
        {"not UTF-8", "Excel/ExcelAsset/Bad.csv", "id,name\n1,\xff\n", "Bad.csv:2: the text is not UTF-8"},
        {"bad descriptor", "Atlas/bad.atlas", R"({"sprites": [{"name": "x", "size": [1]}]})", "Atlas/bad.atlas: sprite 0 ('x'), 'size'"},
        {"unknown kind of file", "Blueprints/notes.doc", "x", "Blueprints/notes.doc: unknown kind of content file ('.doc')"},
        {"two files for one bundle", "Blueprints/uimaininterface.json", "{}", "makes the bundle 'blueprints/uimaininterface'"},
        {"built-in nesting a bundle's template", "Builtin/Menu.blueprint",
         R"({"kind": "template", "root": {"name": "Menu", "children": [{"template": "uiMainInterface"}]}})",
         "a built-in document can nest only built-in templates"},
        {"packer's own list", "Builtin/UnpackAssets.txt", "x", "'UnpackAssets' is made by the packer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content.Write(c.file, c.bytes);
        auto report = Pack(w.Dir().Path() / "out");
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.expected), std::string::npos) << report.error;
        // The content folder is shared by the cases, so a file left behind would make the next
        // case report the wrong problem.
        fs::remove(content.Path() / c.file);
    }
    // With the bad files gone the same content packs into the same folder, so the refusals came
    // from those files and failed runs leave nothing that blocks a later one.
    EXPECT_TRUE(Pack(w.Dir().Path() / "out").ok);
}

// Templates may nest across bundles without any template nesting itself, and still make the
// bundles need each other.
TEST_F(PackerTest, RefusesBundleDependenciesInACircle) {
    Put("Blueprints/Ping.blueprint", R"({"kind": "template", "root": {"name": "Ping", "children": [{"template": "Pong"}]}})");
    Put("Blueprints/Pong.blueprint", R"({"kind": "template", "root": {"name": "Pong", "children": [{"template": "Pang"}]}})");
    Put("Blueprints/More/Pang.blueprint", R"({"kind": "template", "root": {"name": "Pang"}})");
    Put("Blueprints/More/Pung.blueprint", R"({"kind": "template", "root": {"name": "Pung"}})");
    // Ping needs Pong, and Pong needs the bundle of the More folder, which needs nothing so far.
    EXPECT_TRUE(Pack(w.Dir().Path() / "out").ok) << "no circle yet";
    // Pang and Pung share the bundle of their folder. Once Pung nests Ping, the bundles run from
    // Ping to Pong to More and back to Ping, although the templates themselves end at Pang.
    Put("Blueprints/More/Pung.blueprint", R"({"kind": "template", "root": {"name": "Pung", "children": [{"template": "Ping"}]}})");
    auto report = Pack(w.Dir().Path() / "out");
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("bundle dependencies go round in a circle"), std::string::npos) << report.error;
}

// An instance shows a material of another bundle only when that bundle is loaded with its own.
TEST_F(PackerTest, ADocumentNamingAMaterialOfAnotherBundleDependsOnIt) {
    // Uses one material from a bundle and one from the built-in resources, so both outcomes show
    // up in a single dependency list.
    Put("Blueprints/Body.blueprint", R"({"kind": "template", "root": {"name": "Body",
        "components": [{"type": "Renderer", "fields": {"materials": ["ui-gray", "AlphaMat"]}}]}})");
    ASSERT_TRUE(Pack(w.Dir().Path() / "out").ok);
    auto manifestBundle = engine::Bundle::LoadFromFile((w.Dir().Path() / "out/Android/Android").string());
    auto manifest = manifestBundle->LoadAsset<engine::DependencyManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // The built-in material is always there and is no bundle to depend on.
    EXPECT_EQ(manifest->DirectDependencies("blueprints/body"), (std::vector<std::string>{"materials/ui-gray"}));
    EXPECT_TRUE(manifest->DirectDependencies("blueprints/itemslot").empty());
}

}  // namespace
