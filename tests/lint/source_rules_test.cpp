// Checks of the source tree that no compiler makes for us.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gathers the .cpp and .h files below the listed directories. A directory that does not exist is
// skipped, since the iterator would throw on it. The order of the files is not defined, so callers
// may not rely on it.
std::vector<fs::path> Sources() {
    std::vector<fs::path> out;
    for (const char* dir : {"engine", "src", "tests", "tools", "bench"}) {
        fs::path root = fs::path(RESORT_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) out.push_back(e.path());
        }
    }
    return out;
}

}  // namespace

// g++ 12 destroys a lambda (and its captures) built inside a co_yield expression twice.
TEST(SourceRules, NoLambdaInsideCoYield) {
    std::vector<std::string> offences;
    for (auto& file : Sources()) {
        // This file contains the searched word in its own strings and would report itself.
        if (file.filename() == "source_rules_test.cpp") continue;
        std::ifstream in(file);
        std::stringstream buf;
        buf << in.rdbuf();
        std::string text = buf.str();
        size_t pos = 0;
        while ((pos = text.find("co_yield", pos)) != std::string::npos) {
            // The statement runs to the next semicolon and may span lines, or to the end of the
            // file if there is none. A lambda's opening bracket comes before any semicolon in its
            // body, so the cut does not lose it.
            size_t end = text.find(';', pos);
            std::string statement = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            bool inComment = false;
            size_t lineStart = text.rfind('\n', pos);
            std::string before = text.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                                             pos - (lineStart == std::string::npos ? 0 : lineStart + 1));
            // Looks just at the part of the line before the keyword, so a trailing comment does
            // not exempt the statement.
            if (before.find("//") != std::string::npos) inComment = true;
            // A plain text match: any opening bracket counts, so a subscript in the statement is
            // reported too.
            if (!inComment && statement.find('[') != std::string::npos) {
                size_t line = std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n') + 1;
                offences.push_back(file.string() + ":" + std::to_string(line) + ": " + statement);
            }
            // Steps over the 8 letters of the keyword, without which find would return the same
            // place forever.
            pos += 8;
        }
    }
    for (auto& o : offences) ADD_FAILURE() << "build the value in a named local first: " << o;
}

namespace {

// The included paths of a source file, with the line of each.
std::vector<std::pair<size_t, std::string>> Includes(const fs::path& file) {
    // Accepts blanks before and after the hash sign. An include without a quote or angle bracket,
    // such as one naming a macro, is passed over.
    std::vector<std::pair<size_t, std::string>> out;
    std::ifstream in(file);
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        size_t open = line.find_first_of("\"<", at + 7);
        if (open == std::string::npos) continue;
        // The closing mark must match the opening one.
        size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        out.emplace_back(number, line.substr(open + 1, close - open - 1));
    }
    return out;
}

}  // namespace

// The engine knows nothing of the game: no engine file includes a game header, whether it is
// named from the source root ("src/...") or as the game names it ("core/...").
TEST(SourceRules, EngineNeverIncludesGameCode) {
    const fs::path root(RESORT_SOURCE_DIR);
    size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(root / "engine")) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        for (const auto& [line, path] : Includes(e.path())) {
            // Tried below src, so "core/GameEvents.h" is caught if src/core/GameEvents.h exists.
            const fs::path included = fs::path(path).lexically_normal();
            // Catches relative paths: from engine/core, "../../src/a.h" lies under src, while
            // "../ui/b.h" gives a path relative to src that starts with ".." and passes.
            const fs::path besideFile = (e.path().parent_path() / path).lexically_normal();
            const bool game = path.rfind("src/", 0) == 0 || fs::exists(root / "src" / included) ||
                              besideFile.lexically_relative(root / "src").native().rfind("..", 0) != 0;
            if (game) ADD_FAILURE() << e.path().string() << ":" << line << ": includes game code: " << path;
        }
    }
    // Without this the test would pass on an engine directory that holds no sources.
    EXPECT_GT(files, 0u);
}
