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
        if (file.filename() == "source_rules_test.cpp") continue;
        std::ifstream in(file);
        std::stringstream buf;
        buf << in.rdbuf();
        std::string text = buf.str();
        size_t pos = 0;
        while ((pos = text.find("co_yield", pos)) != std::string::npos) {
            size_t end = text.find(';', pos);
            std::string statement = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            bool inComment = false;
            size_t lineStart = text.rfind('\n', pos);
            std::string before = text.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                                             pos - (lineStart == std::string::npos ? 0 : lineStart + 1));
            if (before.find("//") != std::string::npos) inComment = true;
            if (!inComment && statement.find('[') != std::string::npos) {
                size_t line = std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n') + 1;
                offences.push_back(file.string() + ":" + std::to_string(line) + ": " + statement);
            }
            pos += 8;
        }
    }
    for (auto& o : offences) ADD_FAILURE() << "build the value in a named local first: " << o;
}
