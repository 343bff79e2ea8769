/*
 * Registers a small component type and checks what the registry then reports: lookup by name and
 * by type, the field list with its kind texts, and creation of an object. Another test copies an
 * object tree and follows the registered references into the copy. The last one reads the source
 * folders for registration lines and looks up the names in the running program. The registry is
 * reached through static calls and filled by the macro at namespace scope, so the tests share one
 * set of registrations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "support/World.h"

namespace regtest {

enum class Mood { Calm = 0, Busy = 3 };

// Has one field for each shape the first test expects: plain value, enumeration, list, single
// reference and list of references. The peers refer to the class itself, so its own type must be
// nameable as a reference target.
class Gauge : public engine::Component {
public:
    int level = 0;
    Mood mood = Mood::Calm;
    std::vector<float> marks;
    engine::Ref<engine::SceneObject> needle;
    std::vector<engine::Ref<Gauge>> peers;
};

}  // namespace regtest

// The first test expects exactly these five fields, so a change here needs the same change in its
// count and table.
ENGINE_COMPONENT(regtest::Gauge, FIELD(level), FIELD(mood), FIELD(marks), FIELD(needle), FIELD(peers));

namespace {

using engine::ComponentRegistry;

TEST(ComponentRegistry, RegistersTypeByClassNameWithItsFields) {
    const engine::ComponentType* t = ComponentRegistry::Find("Gauge");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, std::type_index(typeid(regtest::Gauge)));
    EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(regtest::Gauge))), t);
    // The key is the part after the last "::", so the qualified name finds nothing.
    EXPECT_EQ(ComponentRegistry::Find("regtest::Gauge"), nullptr);
    ASSERT_EQ(t->fields.size(), 5u);
    struct Expect {
        const char* name;
        bool reference;
        const char* kind;
    } expects[] = {{"level", false, "whole number"},
                   {"mood", false, "enumeration value"},
                   {"marks", false, "list of number"},
                   {"needle", true, "reference to SceneObject"},
                   {"peers", true, "list of references to Gauge"}};
    for (auto& e : expects) {
        SCOPED_TRACE(e.name);
        const engine::ComponentField* f = t->Field(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->reference, e.reference);
        EXPECT_EQ(f->kind(), e.kind);
    }
    EXPECT_EQ(t->Field("nothing"), nullptr);
    // dynamic_cast gives null both for an empty result and for an object of another class, so
    // either one fails here.
    auto made = t->create();
    EXPECT_NE(dynamic_cast<regtest::Gauge*>(made.get()), nullptr);
}

TEST(ComponentRegistry, SecondRegistrationOfANameIsRefusedWithALogLine) {
    engine::LogCapture log;
    // "other::Gauge" shortens to the key "Gauge", which the macro has already taken; the qualifier
    // does not make it a new name.
    EXPECT_FALSE(ComponentRegistry::Add<regtest::Gauge>("other::Gauge"));
    EXPECT_TRUE(log.Contains("'Gauge' is registered twice"));
}

// Instantiating a tree copies registered components and points their references at the copy.
TEST(ComponentRegistry, InstantiatedCopiesReferToTheCopiedTree) {
    testsupport::World w;
    auto& root = engine::SceneObject::Create("Dial");
    auto& needle = engine::SceneObject::Create("Needle", &root.transform());
    auto& outside = engine::SceneObject::Create("Outside");
    auto& g = root.AddComponent<regtest::Gauge>();
    auto& other = needle.AddComponent<regtest::Gauge>();
    g.level = 7;
    g.needle = &needle;
    // One peer lies inside the tree to be copied and one outside, because copying treats the two
    // differently.
    g.peers = {&other, outside.AddComponent<regtest::Gauge>()};

    auto& copy = engine::SceneObject::Instantiate(root);
    auto* cg = copy.GetComponent<regtest::Gauge>();
    ASSERT_NE(cg, nullptr);
    EXPECT_EQ(cg->level, 7);
    ASSERT_NE(copy.transform().Find("Needle"), nullptr);
    EXPECT_EQ(cg->needle.Get(), &copy.transform().Find("Needle")->gameObject());
    EXPECT_NE(cg->needle.Get(), &needle);
    ASSERT_EQ(cg->peers.size(), 2u);
    EXPECT_EQ(cg->peers[0].Get(), copy.transform().Find("Needle")->gameObject().GetComponent<regtest::Gauge>());
    // A reference that leaves the copied tree keeps its target.
    EXPECT_EQ(cg->peers[1].Get(), outside.GetComponent<regtest::Gauge>());
}

// Every ENGINE_COMPONENT line in the engine and game sources must be found by name in a
// program that links them, whether or not anything else references its file.
TEST(ComponentRegistry, EveryRegistrationInTheSourcesSurvivesLinking) {
    namespace fs = std::filesystem;
    // The macro must be the first thing on the line, so commented-out uses and the #define do not
    // match. Group 1 ends at the comma or the closing bracket.
    std::regex line(R"(^\s*ENGINE_COMPONENT\(\s*([A-Za-z_][A-Za-z0-9_:]*)\s*[,)])");
    std::set<std::string> missing;
    int seen = 0;
    for (const char* dir : {"engine", "src"}) {
        fs::path root = fs::path(RESORT_SOURCE_DIR) / dir;
        // A folder that does not exist is passed over, so the check on seen below is what keeps an
        // empty scan from passing.
        if (!fs::exists(root)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string text;
            while (std::getline(in, text)) {
                std::smatch m;
                if (!std::regex_search(text, m, line)) continue;
                std::string name = m[1].str();
                size_t cut = name.rfind("::");
                // Cuts the name down to the registry key: "regtest::Gauge" has its last "::" at 7,
                // and substr(9) leaves "Gauge".
                if (cut != std::string::npos) name = name.substr(cut + 2);
                ++seen;
                if (!ComponentRegistry::Find(name)) missing.insert(name + " (" + entry.path().string() + ")");
            }
        }
    }
    std::ostringstream list;
    for (auto& m : missing) list << "\n  " << m;
    EXPECT_GT(seen, 0) << "the engine's own components register with ENGINE_COMPONENT";
    EXPECT_TRUE(missing.empty()) << "registered in the sources but not found:" << list.str();
    RecordProperty("registrations", seen);
}

}  // namespace
