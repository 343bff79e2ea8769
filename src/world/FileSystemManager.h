#pragma once
// Reads and writes the layout and grid-editor files. Only GetMapData serves the game; the
// writers belong to the development tools and write into the development project's folders.
#include <string>

#include "core/Singleton.h"
#include "world/MapInfo.h"

class FileSystemManager : public Brindle::Utils::Singleton<FileSystemManager> {
public:
    enum class FileType { FILE_XML = 0, FILE_BINARY = 1, FILE_JSON = 2, FILE_STREAM = 3 };

    // The layout preloaded under the key ("Map1" …). A development tool may pass the path
    // of a layout file instead, which is then read from disk. No layout under the key, or one
    // that does not parse, throws std::runtime_error naming the key and the problem; problems
    // of single records are logged and those records left out.
    MapInfo GetMapData(const std::string& Path) const;

    // The layout as compact JSON in UTF-16 (little-endian, with a byte-order mark) at the
    // FILE_JSON path of the name; false, with a log line, when it cannot be written.
    bool SerializeObjectToJson(const MapInfo& Data, const std::string& FileName) const;
    bool SerializeObjectToJson(const SaveMeshData& Data, const std::string& FileName) const;
    // A grid record read from a file in UTF-8 or the encoding its byte-order mark names.
    SaveMeshData DecodeStreamToObject(const std::string& Path) const;

    bool SerializeObjectToXML(const SaveMeshData& Data, const std::string& FileName) const;
    bool SerializeObjectToBinary(const SaveMeshData& Data, const std::string& FileName) const;
    bool DeserializeXMLToObject(const std::string& Path, SaveMeshData& out) const;
    bool DeserializeBinaryToObject(const std::string& Path, SaveMeshData& out) const;
    void SaveConfig(const SaveMeshData& Data, FileType Type, const std::string& FileName) const;
    bool BinaryWriterToFile(const SaveMeshData& obj, const std::string& FileName) const;

    static std::string GetPath(FileType Type, const std::string& ResName);
    // A name the development tools may turn into a file below the project folder: not empty,
    // no separator, no "..", no drive or absolute path.
    static bool IsConfinedName(const std::string& name);
    // Where the development files go; the working folder unless set.
    static inline std::string ProjectRoot;

    // Text in UTF-8 from bytes in UTF-8 (byte-order mark dropped) or UTF-16 with a mark
    // (engine::TextCoding, which the grid file shares).
    static std::string DecodeText(const std::string& bytes);
    // The whole file as UTF-8 text, decoded as DecodeText does; false when it cannot be read.
    static bool ReadText(const std::string& Path, std::string& text);
    static std::string EncodeUtf16Le(const std::string& utf8);
};
