#pragma once
// Builds the packed content from a content folder (see content/README.md):
//   <out>/<platform>/<bundle>             one bundle per content file or per subfolder of a
//                                         category folder, named by its lower-cased path
//                                         without extension ("blueprints/uimaininterface")
//   <out>/<platform>/<platform>           the manifest bundle (asset "AssetBundleManifest")
//   <out>/<platform>/AssetInfo.txt        "/path#md5#size" for every file above, UTF-8
//   <builtin file>                        the built-in resources (content/Builtin) with the
//                                         text "UnpackAssets", the same list as AssetInfo.txt
// Every document is checked against the registered component types, every table against
// RFC 4180; the first problem stops the packing with the file, line or object path and the
// reason. A bundle depends on the bundles of the templates its documents nest and of the
// materials they name. The output depends only on the content: packing twice gives the same bytes.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentPacker {
public:
    struct Options {
        std::string contentDir;
        std::string outDir;
        std::string builtinFile;
        std::string platform = "Android";
    };
    struct Report {
        bool ok = false;
        std::string error;                // "<file>: <where>: <reason>" when not ok
        int bundles = 0;                  // not counting the manifest
        std::vector<std::string> written;  // every file written, full paths
    };

    static Report Pack(const Options& options);

    // Checks of the content that the program adds (the game checks its map layouts against its
    // tables and templates). Each gets the content folder and returns the first problem as
    // "<file>: <reason>", or nothing. They run after the documents are checked.
    using Check = std::function<std::string(const std::string& contentDir)>;
    static bool AddCheck(Check check);
    // The MD5 of the bytes in lower-case hexadecimal, as the lists give it.
    static std::string Md5Hex(const std::string& bytes);
};

}  // namespace engine
