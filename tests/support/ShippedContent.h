#pragma once
// The shipped content/ folder: one of its files as text (empty when missing), or the whole
// folder packed as the build packs it.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/ContentPacker.h"

namespace testsupport {

inline std::string ShippedContent(const std::string& relative) {
    std::ifstream in(std::string(RESORT_SOURCE_DIR) + "/content/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Packs content/ into outDir/Android and the built-in resources into builtinFile; the report
// says why when a document or table is refused.
inline engine::ContentPacker::Report PackShippedContent(const std::string& outDir, const std::string& builtinFile) {
    engine::ContentPacker::Options o;
    o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
    o.outDir = outDir;
    o.builtinFile = builtinFile;
    return engine::ContentPacker::Pack(o);
}

}  // namespace testsupport
