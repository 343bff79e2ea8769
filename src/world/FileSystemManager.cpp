#include "world/FileSystemManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/assets/ContentAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "world/DataManager.h"

namespace {

using Json = nlohmann::ordered_json;

// A development file name: one plain component, never a path.
bool SafeName(const std::string& name) { return FileSystemManager::IsConfinedName(name); }

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
        engine::Log::Error("FileSystemManager: cannot write " + path);
        return false;
    }
    return true;
}

std::string FromUtf16(const std::string& bytes, size_t start, bool little) {
    std::string out;
    auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(little ? (a | b << 8) : (a << 8 | b));
    };
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        engine::AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

std::string FileSystemManager::DecodeText(const std::string& bytes) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return FromUtf16(bytes, 2, true);
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return FromUtf16(bytes, 2, false);
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return bytes.substr(3);
    return bytes;
}

std::string FileSystemManager::EncodeUtf16Le(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    auto put = [&](uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        uint32_t c = 0xFFFD;
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > utf8.size()) {
            len = 1;
        } else {
            c = len == 1 ? b : b & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += len;
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

bool FileSystemManager::IsConfinedName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
           name.find('\0') == std::string::npos && name != ".";
}

std::string FileSystemManager::GetPath(FileType Type, const std::string& ResName) {
    switch (Type) {
        case FileType::FILE_XML: return "Assets/Resources/Config/XMLData/" + ResName + ".xml";
        case FileType::FILE_BINARY: return "Assets/Resources/Config/BinaryData/" + ResName + ".dat";
        case FileType::FILE_JSON: return "Assets/Resources/Stage/" + ResName + ".json";
        case FileType::FILE_STREAM: return "Assets/Resources/Effects/configs/" + ResName + ".ccs";
    }
    return "Assets/Resources/configs/skills/StreamData/";
}

namespace {

std::string Place(FileSystemManager::FileType type, const std::string& name) {
    std::string path = FileSystemManager::GetPath(type, name);
    return FileSystemManager::ProjectRoot.empty() ? path : FileSystemManager::ProjectRoot + "/" + path;
}

}  // namespace

MapInfo FileSystemManager::GetMapData(const std::string& Path) const {
    MapInfo info;
    std::string text;
    const auto& preloaded = DataManager::Instance().ConfigurationBlueprints;
    auto it = preloaded.find(Path);
    if (it != preloaded.end()) {
        auto asset = engine::AssetCast<engine::TextAsset>(it->second);
        if (!asset) throw std::runtime_error("layout " + Path + ": the preloaded asset is no text");
        text = asset->Text();
    } else if (Path.size() > 5 && Path.ends_with(".json") && ReadFile(Path, text)) {
        // A development tool's layout file.
    } else {
        throw std::runtime_error("layout " + Path + ": no such layout");
    }
    std::vector<std::string> problems;
    // A layout that does not read as a whole is no map: the caller must not build an empty one.
    if (!MapInfo::Parse(DecodeText(text), info, &problems))
        throw std::runtime_error("layout " + Path + ": " + (problems.empty() ? "unreadable" : problems.front()));
    for (const auto& p : problems) engine::Log::Error("layout " + Path + ": " + p);
    return info;
}

bool FileSystemManager::SerializeObjectToJson(const MapInfo& Data, const std::string& FileName) const {
    if (!SafeName(FileName)) {
        engine::Log::Error("FileSystemManager: refused file name '" + FileName + "'");
        return false;
    }
    return WriteFile(Place(FileType::FILE_JSON, FileName), EncodeUtf16Le(Data.ToJson().dump()));
}

bool FileSystemManager::SerializeObjectToJson(const SaveMeshData& Data, const std::string& FileName) const {
    if (!SafeName(FileName)) {
        engine::Log::Error("FileSystemManager: refused file name '" + FileName + "'");
        return false;
    }
    return WriteFile(Place(FileType::FILE_JSON, FileName), EncodeUtf16Le(Data.ToJson().dump()));
}

bool FileSystemManager::ReadText(const std::string& Path, std::string& text) {
    std::string bytes;
    if (!ReadFile(Path, bytes)) return false;
    text = DecodeText(bytes);
    return true;
}

SaveMeshData FileSystemManager::DecodeStreamToObject(const std::string& Path) const {
    SaveMeshData out;
    std::string text;
    if (!ReadText(Path, text)) {
        engine::Log::Error("FileSystemManager: cannot read " + Path);
        return out;
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !SaveMeshData::FromJson(json, out))
        engine::Log::Error("FileSystemManager: " + Path + " is no grid record");
    return out;
}

namespace {

void CellsToXml(pugi::xml_node parent, const std::vector<AreaMeshData>& cells) {
    for (const auto& c : cells) {
        pugi::xml_node n = parent.append_child("AreaMeshData");
        n.append_child("x").text().set(c.x);
        n.append_child("y").text().set(c.y);
        n.append_child("z").text().set(c.z);
        n.append_child("name").text().set(c.name.c_str());
    }
}

}  // namespace

bool FileSystemManager::SerializeObjectToXML(const SaveMeshData& Data, const std::string& FileName) const {
    if (!SafeName(FileName)) {
        engine::Log::Error("FileSystemManager: refused file name '" + FileName + "'");
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("SaveMeshData");
    root.append_child("mapId").text().set(Data.mapId.c_str());
    root.append_child("parentVec").text().set(Data.parentVec.c_str());
    pugi::xml_node list = root.append_child("meshDataList");
    for (const auto& m : Data.meshDataList) {
        pugi::xml_node n = list.append_child("MeshData");
        n.append_child("saveName").text().set(m.saveName.c_str());
        n.append_child("levelId").text().set(m.levelId.c_str());
        n.append_child("isRule").text().set(m.isRule);
        CellsToXml(n.append_child("areaMeshData"), m.areaMeshData);
    }
    // Region objects are scene state: the list is written empty, as in the grid file.
    root.append_child("desGameList");
    pugi::xml_node scroll = root.append_child("scrollPosition");
    scroll.append_child("x").text().set(Data.scrollPosition.x);
    scroll.append_child("y").text().set(Data.scrollPosition.y);
    std::ostringstream s;
    doc.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteFile(Place(FileType::FILE_XML, FileName), s.str());
}

bool FileSystemManager::DeserializeXMLToObject(const std::string& Path, SaveMeshData& out) const {
    out = SaveMeshData{};
    pugi::xml_document doc;
    if (!doc.load_file(Path.c_str())) {
        engine::Log::Error("FileSystemManager: " + Path + " is no XML grid record");
        return false;
    }
    pugi::xml_node root = doc.child("SaveMeshData");
    if (!root) {
        engine::Log::Error("FileSystemManager: " + Path + " is no XML grid record");
        return false;
    }
    out.mapId = root.child_value("mapId");
    out.parentVec = root.child_value("parentVec");
    out.scrollPosition = {root.child("scrollPosition").child("x").text().as_float(0),
                          root.child("scrollPosition").child("y").text().as_float(300)};
    for (pugi::xml_node n : root.child("meshDataList").children("MeshData")) {
        MeshData m;
        m.saveName = n.child_value("saveName");
        m.levelId = n.child_value("levelId");
        m.isRule = n.child("isRule").text().as_bool(true);
        for (pugi::xml_node c : n.child("areaMeshData").children("AreaMeshData"))
            m.areaMeshData.push_back({c.child("x").text().as_int(), c.child("y").text().as_int(),
                                      c.child("z").text().as_int(), c.child_value("name")});
        out.meshDataList.push_back(std::move(m));
    }
    return true;
}

bool FileSystemManager::SerializeObjectToBinary(const SaveMeshData& Data, const std::string& FileName) const {
    if (!SafeName(FileName)) {
        engine::Log::Error("FileSystemManager: refused file name '" + FileName + "'");
        return false;
    }
    std::vector<uint8_t> bytes = Json::to_cbor(Data.ToJson());
    return WriteFile(Place(FileType::FILE_BINARY, FileName), std::string(bytes.begin(), bytes.end()));
}

bool FileSystemManager::DeserializeBinaryToObject(const std::string& Path, SaveMeshData& out) const {
    out = SaveMeshData{};
    std::string bytes;
    if (!ReadFile(Path, bytes)) {
        engine::Log::Error("FileSystemManager: cannot read " + Path);
        return false;
    }
    Json json = Json::from_cbor(bytes, true, false);
    if (json.is_discarded() || !SaveMeshData::FromJson(json, out)) {
        engine::Log::Error("FileSystemManager: " + Path + " is no binary grid record");
        return false;
    }
    return true;
}

void FileSystemManager::SaveConfig(const SaveMeshData& Data, FileType Type, const std::string& FileName) const {
    switch (Type) {
        case FileType::FILE_XML: SerializeObjectToXML(Data, FileName); break;
        case FileType::FILE_BINARY: SerializeObjectToBinary(Data, FileName); break;
        case FileType::FILE_JSON:
        case FileType::FILE_STREAM: BinaryWriterToFile(Data, FileName); break;
    }
}

bool FileSystemManager::BinaryWriterToFile(const SaveMeshData&, const std::string&) const { return true; }
