#pragma once
// The payloads of bundle entries, for the bundle reader and the packer (internal to the
// asset layer). Descriptors (sprite atlases, clips, fonts, materials, the manifest) are JSON
// objects; tables are a compact binary list of text cells; documents are their JSON text;
// texts and bytes are stored as they are.
//
//   sprite atlas  {"sprites": [{"name": "icon", "size": [64, 64]}, ...]}
//   audio clip    {"length": 12.5}
//   font          {}
//   material      {"shader": "UI/Default", "renderQueue": 3000, "keywords": ["GLOW"],
//                  "colors": {"_Color": [1, 1, 1, 0.5]}, "floats": {"_Glossiness": 0.5},
//                  "vectors": {"_Tiling": [1, 1, 0, 0]}, "textures": {"_MainTex": "white"}}
//   animator controller  see engine/anim/AnimatorController.h
//   manifest      {"bundles": {"blueprints/a": {"hash": "<md5>", "dependencies": ["..."]}}}
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/DependencyManifest.h"
#include "engine/assets/FieldValue.h"
#include "engine/assets/TableAsset.h"

namespace engine {

class AssetCodec {
public:
    // A JSON value as a component field value ({"ref": ...} objects become references).
    static bool ToFieldValue(const nlohmann::json& j, FieldValue& out, std::string& error);
    // Parses JSON text; on failure the error names the line and column.
    static bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, int* line = nullptr);

    // Builds the asset an entry holds; nullptr with the reason.
    static std::shared_ptr<Asset> Decode(const std::string& name, AssetType type, std::string_view payload,
                                         std::string& error);

    // Checks a descriptor's JSON source and gives its stored form.
    static bool EncodeDescriptor(AssetType type, std::string_view source, std::string& payload, std::string& error);
    static std::string EncodeTables(const std::vector<Table>& tables);
    static std::string EncodeManifest(const std::map<std::string, DependencyManifest::Entry>& bundles);
};

}  // namespace engine
