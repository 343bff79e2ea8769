#pragma once
// A file of the shipped content/ folder, as text (empty when missing).
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string ShippedContent(const std::string& relative) {
    std::ifstream in(std::string(RESORT_SOURCE_DIR) + "/content/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
