// Asset benchmarks: building a 50-object template (goal: under 50 µs) and packing content.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace benchassets {
// The benchmark's templates place this component on the root, the rows and the cells. Its fields
// differ in kind (number, text, colour, object reference), so building a cell fills one of each.
class BenchItem : public engine::Component {
public:
    int level = 0;
    std::string label;
    engine::Color tint;
    engine::Ref<engine::SceneObject> anchor;
};
class BenchTag : public engine::Component {
public:
    std::string note;
};
}  // namespace benchassets
// The field names given here are the keys that the JSON from FiftyObjects uses under "fields", so
// renaming a member means changing that text too.
ENGINE_COMPONENT(benchassets::BenchItem, FIELD(level), FIELD(label), FIELD(tint), FIELD(anchor));
ENGINE_COMPONENT(benchassets::BenchTag, FIELD(note));

namespace {

namespace fs = std::filesystem;

// A root with 7 rows of 7 cells: 50 objects, 50 components with a reference each, 7 more.
std::string FiftyObjects() {
    std::string rows;
    for (int r = 0; r < 7; ++r) {
        std::string cells;
        // Only the first cell goes without a leading comma, which keeps the array valid JSON. Cell
        // names repeat in each row while row names are unique: r = 2, c = 0 gives "Cell0" with its
        // anchor set to "Row2".
        for (int c = 0; c < 7; ++c)
            cells += std::string(c ? "," : "") + R"({"name": "Cell)" + std::to_string(c) +
                     R"(", "position": [1, 2, 0], "components": [{"type": "BenchItem", "fields": {"level": 3,
                         "label": "cell", "tint": [1, 0.5, 0.5, 1], "anchor": {"ref": "Row)" +
                     std::to_string(r) + R"("}}}]})";
        rows += std::string(r ? "," : "") + R"({"name": "Row)" + std::to_string(r) +
                R"(", "components": [{"type": "BenchItem", "fields": {"anchor": {"ref": ""}}},
                    {"type": "BenchTag", "fields": {"note": "row"}}], "children": [)" + cells + "]}";
    }
    return R"({"kind": "template", "root": {"name": "Grid", "components": [{"type": "BenchItem"}], "children": [)" +
           rows + "]}}";
}

void BM_InstantiateTemplate50(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    // Parsed once, ahead of the loop, so the figure covers building objects and not reading JSON.
    auto doc = engine::DocumentAsset::Parse("Grid", FiftyObjects());
    doc->Instantiate();  // the first build checks and prepares the document
    for (auto _ : state) {
        engine::SceneObject* made = doc->Instantiate();
        benchmark::DoNotOptimize(made);
        // Teardown stays off the clock, and destroying the copy here keeps copies from piling up
        // over the iterations.
        state.PauseTiming();
        engine::SceneObject::DestroyImmediate(made);
        eng.Step(1.0 / 32);  // lets the engine drain its queues as a running game does
        state.ResumeTiming();
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_InstantiateTemplate50)->Unit(benchmark::kMicrosecond);

struct PackDirs {
    fs::path out;
    PackDirs() {
        // mkdtemp replaces the X's in place, so it needs this writable string, which then holds
        // the real directory name.
        std::string tmpl = (fs::temp_directory_path() / "resort-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) out = tmpl;
    }
    ~PackDirs() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec where the other would throw,
        // and an exception leaving a destructor ends the program.
        fs::remove_all(out, ec);
    }
};

void Pack(benchmark::State& state, const fs::path& content) {
    engine::Log::SetStderr(false);
    PackDirs dirs;
    for (auto _ : state) {
        auto report = engine::ContentPacker::Pack(
            {content.string(), (dirs.out / "packed").string(), (dirs.out / "builtin.bundle").string(), "Android"});
        if (!report.ok) state.SkipWithError(report.error.c_str());
        benchmark::DoNotOptimize(report);
    }
}

void BM_PackShippedContent(benchmark::State& state) {
    // Two steps up from this source file: bench/bench_assets.cpp gives bench, then its parent,
    // then content beside it. A relative __FILE__ makes this depend on the working directory.
    Pack(state, fs::path(__FILE__).parent_path().parent_path() / "content");
}
BENCHMARK(BM_PackShippedContent)->Unit(benchmark::kMillisecond);

// A content folder of the size the game grows to: 100 templates of 50 objects, 60 tables of
// 200 rows.
void BM_PackLargerContent(benchmark::State& state) {
    PackDirs source;
    auto put = [&](const std::string& rel, const std::string& bytes) {
        fs::create_directories((source.out / rel).parent_path());
        // The temporary stream closes at the end of this statement, so each file is complete
        // before Pack starts.
        std::ofstream(source.out / rel, std::ios::binary) << bytes;
    };
    std::string grid = FiftyObjects();
    for (int i = 0; i < 100; ++i) put("Blueprints/Page" + std::to_string(i) + ".blueprint", grid);
    std::string table = "id,name,list,value\n";
    // The quotes keep the list's commas inside one column: r = 3 gives 3,row3,"[1,2,3]",0.5, four
    // values for four headings.
    for (int r = 0; r < 200; ++r) table += std::to_string(r) + ",row" + std::to_string(r) + ",\"[1,2,3]\",0.5\n";
    for (int t = 0; t < 60; ++t) put("Excel/ExcelAsset/Table" + std::to_string(t) + ".csv", table);
    put("Builtin/Loading.scene", R"({"kind": "scene", "objects": [{"name": "Launcher"}]})");
    Pack(state, source.out);
}
BENCHMARK(BM_PackLargerContent)->Unit(benchmark::kMillisecond);

}  // namespace
