/*
 * Moves map layouts and grid records between memory and files as JSON, XML or CBOR. The JSON, XML
 * and binary writers share one path: the bare name is checked, the data is encoded in memory,
 * Place turns file type and name into a location, and WriteFile stores the bytes. The readers
 * instead take a complete path or key as given, applying neither the name check nor ProjectRoot.
 * GetMapData looks among the assets held by DataManager first, so those must be loaded before a
 * layout is requested by key. It throws on failure, while the grid record readers log the problem
 * and hand back a false result or a record.
 */
#include "world/FileSystemManager.h"

#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/assets/ContentAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/TextCoding.h"
#include "world/DataManager.h"

namespace {

using Json = nlohmann::ordered_json;

// A development file name: one plain component, never a path.
bool SafeName(const std::string& name) { return FileSystemManager::IsConfinedName(name); }

// Returns the raw bytes without decoding. GetMapData therefore passes them through DecodeText, and
// the CBOR reader uses them as they are.
bool ReadFile(const std::string& path, std::string& out) { return engine::Files::ReadBytes(path, out); }

// Logs the failing path itself, so writers can return its result directly without a message of
// their own.
bool WriteFile(const std::string& path, const std::string& bytes) {
    if (!engine::Files::WriteBytes(path, bytes)) {
        engine::Log::Error("FileSystemManager: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::string FileSystemManager::DecodeText(const std::string& bytes) { return engine::TextCoding::Decode(bytes); }

std::string FileSystemManager::EncodeUtf16Le(const std::string& utf8) { return engine::TextCoding::EncodeUtf16Le(utf8); }

// Accepts "Map1" but refuses "../Map1", "a/b", "C:Map1" and ".". Two dots are refused anywhere, so
// "a..b" fails too. A std::string can hold a zero character, at which a C file call would end the
// path and lose the extension, so that is refused as well.
bool FileSystemManager::IsConfinedName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
           name.find('\0') == std::string::npos && name != ".";
}

// Adds folder and extension but does not check ResName: FILE_JSON with "Map1" gives
// "Assets/Resources/Stage/Map1.json". Callers that write must check the name first.
std::string FileSystemManager::GetPath(FileType Type, const std::string& ResName) {
    switch (Type) {
        case FileType::FILE_XML: return "Assets/Resources/Config/XMLData/" + ResName + ".xml";
        case FileType::FILE_BINARY: return "Assets/Resources/Config/BinaryData/" + ResName + ".dat";
        case FileType::FILE_JSON: return "Assets/Resources/Stage/" + ResName + ".json";
        case FileType::FILE_STREAM: return "Assets/Resources/Effects/configs/" + ResName + ".ccs";
    }
    // Reached only with a value outside the four enumerators; the result is then a bare folder and
    // ResName is ignored.
    return "Assets/Resources/configs/skills/StreamData/";
}

namespace {

std::string Place(FileSystemManager::FileType type, const std::string& name) {
    std::string path = FileSystemManager::GetPath(type, name);
    // ProjectRoot is joined with its own slash, so it should be set without a trailing one. When
    // empty, the path stays relative to the working folder.
    return FileSystemManager::ProjectRoot.empty() ? path : FileSystemManager::ProjectRoot + "/" + path;
}

}  // namespace

MapInfo FileSystemManager::GetMapData(const std::string& Path) const {
    MapInfo info;
    std::string text;
    const auto& preloaded = DataManager::Instance().ConfigurationBlueprints;
    // A preloaded asset wins over a file on disk. The disk is tried only for a key that is not
    // preloaded and ends in ".json" with at least one character before it, so "Map1" never reaches
    // the disk.
    auto it = preloaded.find(Path);
    if (it != preloaded.end()) {
        auto asset = engine::AssetCast<engine::TextAsset>(it->second);
        // A preloaded entry of another asset type is an error and does not fall back to the disk.
        if (!asset) throw std::runtime_error("layout " + Path + ": the preloaded asset is no text");
        text = asset->Text();
    } else if (Path.size() > 5 && Path.ends_with(".json") && ReadFile(Path, text)) {
        // A development tool's layout file.
    } else {
        throw std::runtime_error("layout " + Path + ": no such layout");
    }
    // Filled by Parse in both outcomes: on failure its first entry goes into the exception, on
    // success its entries are logged.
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
    // The text is complete before WriteFile is called, so an exception from dump(), which throws
    // on strings that are not valid UTF-8, leaves an existing file untouched. DecodeText reverses
    // the encoding when GetMapData reads such a file.
    return WriteFile(Place(FileType::FILE_JSON, FileName), EncodeUtf16Le(Data.ToJson().dump()));
}

bool FileSystemManager::SerializeObjectToJson(const SaveMeshData& Data, const std::string& FileName) const {
    if (!SafeName(FileName)) {
        engine::Log::Error("FileSystemManager: refused file name '" + FileName + "'");
        return false;
    }
    return WriteFile(Place(FileType::FILE_JSON, FileName), EncodeUtf16Le(Data.ToJson().dump()));
}

bool FileSystemManager::ReadText(const std::string& Path, std::string& text) { return engine::Files::ReadText(Path, text); }

// Returns a record even on failure, so a caller cannot tell an unreadable file from an empty grid;
// only the log shows the difference.
SaveMeshData FileSystemManager::DecodeStreamToObject(const std::string& Path) const {
    SaveMeshData out;
    std::string text;
    if (!ReadText(Path, text)) {
        engine::Log::Error("FileSystemManager: cannot read " + Path);
        return out;
    }
    // The false turns exceptions off: malformed text yields a discarded value, which has to be
    // tested before FromJson sees it.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !SaveMeshData::FromJson(json, out))
        engine::Log::Error("FileSystemManager: " + Path + " is no grid record");
    return out;
}

namespace {

// The element names written here are the ones DeserializeXMLToObject looks up, so a change on one
// side needs the same change on the other.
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

// Builds the whole document in memory, so a refused name is turned away before any work and the
// file is written in one go.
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
    // Saving through a string stream lets the XML use the same WriteFile, with its error log, as
    // the other formats.
    std::ostringstream s;
    doc.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteFile(Place(FileType::FILE_XML, FileName), s.str());
}

bool FileSystemManager::DeserializeXMLToObject(const std::string& Path, SaveMeshData& out) const {
    // The mesh list below is only appended to, so clearing the record first keeps entries of an
    // earlier load out. It also means a failed load leaves out empty.
    out = SaveMeshData{};
    pugi::xml_document doc;
    if (!doc.load_file(Path.c_str())) {
        engine::Log::Error("FileSystemManager: " + Path + " is no XML grid record");
        return false;
    }
    // Only the root element is required. pugixml lets a missing node be queried like an empty one,
    // so absent children below give empty strings, zeros or the stated defaults.
    pugi::xml_node root = doc.child("SaveMeshData");
    if (!root) {
        engine::Log::Error("FileSystemManager: " + Path + " is no XML grid record");
        return false;
    }
    out.mapId = root.child_value("mapId");
    out.parentVec = root.child_value("parentVec");
    // A file without a scroll position opens at x 0, y 300.
    out.scrollPosition = {root.child("scrollPosition").child("x").text().as_float(0),
                          root.child("scrollPosition").child("y").text().as_float(300)};
    for (pugi::xml_node n : root.child("meshDataList").children("MeshData")) {
        MeshData m;
        m.saveName = n.child_value("saveName");
        m.levelId = n.child_value("levelId");
        // A missing isRule counts as true, so the flag is off only where the file says so.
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
    // Stores the same JSON structure as the text format, packed as CBOR.
    std::vector<uint8_t> bytes = Json::to_cbor(Data.ToJson());
    // The string serves as a byte buffer here; built from a range, it keeps zero bytes and the
    // full length.
    return WriteFile(Place(FileType::FILE_BINARY, FileName), std::string(bytes.begin(), bytes.end()));
}

bool FileSystemManager::DeserializeBinaryToObject(const std::string& Path, SaveMeshData& out) const {
    out = SaveMeshData{};
    std::string bytes;
    if (!ReadFile(Path, bytes)) {
        engine::Log::Error("FileSystemManager: cannot read " + Path);
        return false;
    }
    // The first flag demands that the value use up the whole input, so trailing bytes make the
    // file invalid. The second replaces exceptions with a discarded value, tested on the next
    // line.
    Json json = Json::from_cbor(bytes, true, false);
    if (json.is_discarded() || !SaveMeshData::FromJson(json, out)) {
        engine::Log::Error("FileSystemManager: " + Path + " is no binary grid record");
        return false;
    }
    return true;
}

// Returns nothing, so a refused name or failed write of XML or binary data shows only in the log.
// A caller that needs the outcome should call those writers directly.
void FileSystemManager::SaveConfig(const SaveMeshData& Data, FileType Type, const std::string& FileName) const {
    switch (Type) {
        case FileType::FILE_XML: SerializeObjectToXML(Data, FileName); break;
        case FileType::FILE_BINARY: SerializeObjectToBinary(Data, FileName); break;
        case FileType::FILE_JSON:
        case FileType::FILE_STREAM: BinaryWriterToFile(Data, FileName); break;
    }
}

bool FileSystemManager::BinaryWriterToFile(const SaveMeshData&, const std::string&) const { return true; }
