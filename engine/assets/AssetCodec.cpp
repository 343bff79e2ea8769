/*
 * Turns packed payloads into assets and, for packing, sources into payloads. Decode picks a reader
 * by type: texts, documents, controllers and tables take the raw payload, while the other types
 * are parsed as JSON first. Single values in that JSON go through ToFieldValue and then
 * FieldCodec. Readers report failure by false or null with the reason in a shared error string,
 * and callers put the place in front of it. EncodeDescriptor runs Decode on its own output before
 * accepting it, and EncodeTables must stay in step with DecodeTables.
 */
#include "engine/assets/AssetCodec.h"

#include <set>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ContentAsset.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Font.h"
#include "engine/assets/TextAsset.h"

namespace engine {
namespace {

using nlohmann::json;

// Takes the text by value because callers often build it from error itself: the new text is
// complete before error is overwritten. The result is always false, so a check can report and fail
// in one return statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Call it on objects only, since key() throws for the items of a list. With an empty key list only
// an empty object passes.
bool OnlyKeys(const json& j, std::initializer_list<const char*> keys, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) return Fail(error, "unknown key '" + it.key() + "'");
    }
    return true;
}

// Converts in two steps, JSON to FieldValue and FieldValue to T. Whichever step fails, its message
// ends up behind the name of the place, as in "'length': ...".
template <class T>
bool ReadAs(const json& j, T& out, const std::string& what, std::string& error) {
    FieldValue v;
    if (!AssetCodec::ToFieldValue(j, v, error) || !FieldCodec<T>::Read(v, out, error))
        return Fail(error, what + ": " + error);
    return true;
}

bool DecodeAtlas(const json& j, SpriteAtlas& atlas, std::string& error) {
    // For an unknown key OnlyKeys has already written the reason, so the general message is used
    // only while error is empty. This needs error to be empty on entry.
    if (!j.is_object() || !OnlyKeys(j, {"sprites"}, error)) return error.empty() ? Fail(error, "expects an object") : false;
    if (!j.contains("sprites") || !j["sprites"].is_array()) return Fail(error, "'sprites' must be a list");
    std::set<std::string> seen;
    for (size_t i = 0; i < j["sprites"].size(); ++i) {
        const json& s = j["sprites"][i];
        std::string where = "sprite " + std::to_string(i);
        if (!s.is_object()) return Fail(error, where + ": expects an object");
        if (!OnlyKeys(s, {"name", "size"}, error)) return Fail(error, where + ": " + error);
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            return Fail(error, where + ": 'name' must be a text that is not empty");
        std::string name = s["name"];
        // Names are compared exactly, so two sprites that differ only in case are both accepted.
        if (!seen.insert(name).second) return Fail(error, where + ": the sprite '" + name + "' is listed twice");
        Vector2 size;
        if (!s.contains("size")) return Fail(error, where + " ('" + name + "'): 'size' is missing");
        if (!ReadAs(s["size"], size, where + " ('" + name + "'), 'size'", error)) return false;
        atlas.Add(name, size);
    }
    return true;
}

// Every key is optional, and an absent one leaves the material as it was constructed. Values are
// applied while they are read, so m may be partly filled on failure; Decode then drops it.
bool DecodeMaterial(const json& j, Material& m, std::string& error) {
    if (!j.is_object()) return Fail(error, "expects an object");
    if (!OnlyKeys(j, {"shader", "renderQueue", "keywords", "colors", "floats", "vectors", "textures"}, error))
        return false;
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) return Fail(error, "'shader' must be a text");
        m.shaderName = j["shader"];
    }
    if (j.contains("renderQueue") && !ReadAs(j["renderQueue"], m.renderQueue, "'renderQueue'", error)) return false;
    if (j.contains("keywords")) {
        std::vector<std::string> words;
        if (!ReadAs(j["keywords"], words, "'keywords'", error)) return false;
        for (auto& w : words) m.EnableKeyword(w);
    }
    // An absent group counts as success, so the && chain below goes on to the next one. The first
    // bad entry ends the chain, and its group and key open the message, as in "floats 'gloss':
    // ...".
    auto each = [&](const char* group, auto apply) {
        if (!j.contains(group)) return true;
        if (!j[group].is_object()) return Fail(error, std::string("'") + group + "' must be an object");
        for (auto it = j[group].begin(); it != j[group].end(); ++it)
            if (!apply(it.key(), it.value(), std::string(group) + " '" + it.key() + "'")) return false;
        return true;
    };
    return each("colors",
                [&](const std::string& k, const json& v, const std::string& w) {
                    Color c;
                    if (!ReadAs(v, c, w, error)) return false;
                    m.SetColor(k, c);
                    return true;
                }) &&
           each("floats",
                [&](const std::string& k, const json& v, const std::string& w) {
                    float f;
                    if (!ReadAs(v, f, w, error)) return false;
                    m.SetFloat(k, f);
                    return true;
                }) &&
           each("vectors",
                [&](const std::string& k, const json& v, const std::string& w) {
                    std::vector<float> f;
                    if (!ReadAs(v, f, w, error)) return false;
                    // The list reader accepts lists of other lengths, so the count is checked
                    // before the four elements are indexed.
                    if (f.size() != 4) return Fail(error, w + ": expects [x, y, z, w]");
                    m.SetVector(k, Vector4(f[0], f[1], f[2], f[3]));
                    return true;
                }) &&
           each("textures", [&](const std::string& k, const json& v, const std::string& w) {
               std::string t;
               if (!ReadAs(v, t, w, error)) return false;
               m.SetTexture(k, t);
               return true;
           });
}

bool DecodeClip(const json& j, float& length, std::string& error) {
    if (!j.is_object() || !OnlyKeys(j, {"length"}, error)) return error.empty() ? Fail(error, "expects an object") : false;
    if (!j.contains("length")) return Fail(error, "'length' is missing");
    if (!ReadAs(j["length"], length, "'length'", error)) return false;
    // Zero is allowed.
    if (length < 0) return Fail(error, "'length' must not be negative");
    return true;
}

// A font descriptor has no settings, so {} is the only content accepted.
bool DecodeFont(const json& j, std::string& error) {
    if (!j.is_object()) return Fail(error, "expects an object");
    return OnlyKeys(j, {}, error);
}

// Unlike the other JSON readers here, this one ignores unknown keys, both beside "bundles" and
// inside an entry. The hash is required; the dependencies may be left out.
bool DecodeManifest(const json& j, std::map<std::string, DependencyManifest::Entry>& out, std::string& error) {
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_object())
        return Fail(error, "expects {\"bundles\": {...}}");
    for (auto it = j["bundles"].begin(); it != j["bundles"].end(); ++it) {
        const json& e = it.value();
        DependencyManifest::Entry entry;
        if (!e.is_object() || !e.contains("hash") || !e["hash"].is_string())
            return Fail(error, "bundle '" + it.key() + "' has no hash");
        entry.hash = e["hash"];
        if (e.contains("dependencies") && !ReadAs(e["dependencies"], entry.dependencies, "bundle '" + it.key() + "'", error))
            return false;
        out[it.key()] = std::move(entry);
    }
    return true;
}

// Tables: u32 count; per table: text file name, u32 column count, the column names,
// u32 row count, then each row's cells. Texts are u32 length and bytes.
void PutU32(std::string& out, uint32_t v) {
    // Writes the low byte first whatever the machine's own byte order: 258 becomes the bytes 2, 1,
    // 0, 0.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutText(std::string& out, const std::string& s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Reads forward through data and moves pos only after checking that enough bytes are left. So pos
// never passes the end, and data.size() - pos, on which every length check here rests, cannot wrap
// below zero.
struct TableReader {
    std::string_view data;
    size_t pos = 0;
    bool U32(uint32_t& v) {
        if (data.size() - pos < 4) return false;
        v = 0;
        // The cast to uint8_t comes first because a negative char would otherwise spread its sign
        // bits over the higher bytes.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[pos + i])) << (8 * i);
        pos += 4;
        return true;
    }
    size_t Left() const { return data.size() - pos; }
    bool Text(std::string& s) {
        uint32_t n;
        // The length is compared with what is left, not added to pos, where a huge value could
        // overflow a 32-bit size_t.
        if (!U32(n) || data.size() - pos < n) return false;
        s.assign(data.substr(pos, n));
        pos += n;
        return true;
    }
};

// Stops at the first count or length that does not fit. Tables finished before that stay in the
// list, so it is of use only when the result is true.
bool DecodeTables(std::string_view payload, std::vector<Table>& tables, std::string& error) {
    TableReader r{payload};
    uint32_t count;
    if (!r.U32(count)) return Fail(error, "damaged table data");
    for (uint32_t t = 0; t < count; ++t) {
        Table table;
        uint32_t columns, rows;
        if (!r.Text(table.fileName) || !r.U32(columns)) return Fail(error, "damaged table data");
        // Every column name and cell takes at least its 4-byte length: a count beyond what is
        // left is damage, refused before anything is allocated for it.
        if (columns > r.Left() / 4) return Fail(error, "damaged table data");
        std::vector<std::string> keys(columns);
        for (auto& k : keys)
            if (!r.Text(k)) return Fail(error, "damaged table data");
        if (!r.U32(rows)) return Fail(error, "damaged table data");
        // Rows without columns take no bytes, so the data left could not limit their count, and
        // the check below would divide by zero.
        if (columns == 0 && rows > 0) return Fail(error, "damaged table data");
        // With 100 bytes left and 5 columns a row takes at least 20 bytes, so a count above 5 is
        // refused before the reserve.
        if (columns > 0 && rows > r.Left() / (4 * static_cast<size_t>(columns))) return Fail(error, "damaged table data");
        table.rows.reserve(rows);
        for (uint32_t i = 0; i < rows; ++i) {
            TableRow row;
            row.keys = keys;
            row.values.resize(columns);
            for (auto& v : row.values)
                if (!r.Text(v)) return Fail(error, "damaged table data");
            // The first column serves as the row's id. It exists, because rows without columns
            // were refused above.
            row.id = row.values[0];
            row.fileName = table.fileName;
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }
    // The counts must use up the payload exactly; bytes left over are treated as damage too.
    if (r.pos != payload.size()) return Fail(error, "damaged table data");
    return true;
}

}  // namespace

namespace {
// Field values are values, lists of them and lists of lists at most; deeper nesting is
// refused before it costs stack.
constexpr int kMaxFieldDepth = 16;
bool ToFieldValueAt(const json& j, FieldValue& out, std::string& error, int depth);
}  // namespace

bool AssetCodec::ToFieldValue(const json& j, FieldValue& out, std::string& error) {
    return ToFieldValueAt(j, out, error, 0);
}

namespace {
bool ToFieldValueAt(const json& j, FieldValue& out, std::string& error, int depth) {
    // Clears a reused value, so fields that the new kind does not set hold nothing from before.
    out = FieldValue{};
    // The outermost value has depth 0, so a value inside 17 nested lists has depth 17 and is
    // refused.
    if (depth > kMaxFieldDepth) return Fail(error, "lists nested deeper than " + std::to_string(kMaxFieldDepth));
    switch (j.type()) {
        case json::value_t::null: out.kind = FieldValue::Kind::Null; return true;
        case json::value_t::boolean:
            out.kind = FieldValue::Kind::Bool;
            out.boolean = j.get<bool>();
            return true;
        case json::value_t::number_integer:
            out.kind = FieldValue::Kind::Integer;
            out.integer = j.get<int64_t>();
            // Integers fill number as well, so it can be read for either numeric kind. Beyond 2^53
            // it may be rounded, while integer stays exact.
            out.number = static_cast<double>(out.integer);
            return true;
        // The parser delivers non-negative integers as unsigned, so a plain 5 arrives here and
        // still becomes an Integer. Only a value above INT64_MAX, which integer cannot hold, turns
        // into a Number.
        case json::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) {
                out.kind = FieldValue::Kind::Number;
            } else {
                out.kind = FieldValue::Kind::Integer;
                out.integer = static_cast<int64_t>(u);
            }
            out.number = static_cast<double>(u);
            return true;
        }
        case json::value_t::number_float:
            out.kind = FieldValue::Kind::Number;
            out.number = j.get<double>();
            return true;
        case json::value_t::string:
            out.kind = FieldValue::Kind::String;
            out.text = j.get<std::string>();
            return true;
        case json::value_t::array:
            out.kind = FieldValue::Kind::List;
            out.items.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                if (!ToFieldValueAt(j[i], out.items[i], error, depth + 1)) {
                    // Each level puts its own index in front on the way out: for [[1, {}]] the
                    // message starts with "item 0: item 1: an object is no field value".
                    error = "item " + std::to_string(i) + ": " + error;
                    return false;
                }
            return true;
        case json::value_t::object: {
            if (!j.contains("ref"))
                return Fail(error, "an object is no field value (a reference is written {\"ref\": \"path\"})");
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "ref" && it.key() != "component")
                    return Fail(error, "a reference has the unknown key '" + it.key() + "'");
            if (!j["ref"].is_string()) return Fail(error, "a reference's \"ref\" must be an object path");
            if (j.contains("component") && !j["component"].is_string())
                return Fail(error, "a reference's \"component\" must be a component type name");
            // The path and the component name are kept as text; whether they lead to anything is
            // not checked here.
            out.kind = FieldValue::Kind::Reference;
            out.text = j["ref"];
            if (j.contains("component")) out.component = j["component"];
            return true;
        }
        default: return Fail(error, "this JSON value cannot be read");
    }
}
}  // namespace

// On failure lineOut, which may be null, receives the line counted from 1, or 0 when the error has
// no position; on success it is left alone. The parse_error handler must stay ahead of the one for
// json::exception, its base class, or the position would be lost.
bool AssetCodec::ParseJson(std::string_view text, json& out, std::string& error, int* lineOut) {
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::parse_error& e) {
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < at && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        if (lineOut) *lineOut = line;
        std::string what = e.what();
        // Keep the parser's own reason, without its error code prefix.
        size_t cut = what.find("parse error");
        // The error code prefix spells parse_error with an underscore, so the search does not
        // match inside it.
        if (cut != std::string::npos) what = what.substr(cut);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": malformed JSON (" + what + ")";
        return false;
    } catch (const json::exception& e) {
        // Not a syntax error but a value the reader cannot hold (a number out of range).
        if (lineOut) *lineOut = 0;
        error = std::string("malformed JSON (") + e.what() + ")";
        return false;
    }
}

// The first switch holds the types that must not go through ParseJson here, because their payload
// is not JSON or their own class parses it. Text and Bytes accept any payload. A type that neither
// switch handles ends at the "no reader" error.
std::shared_ptr<Asset> AssetCodec::Decode(const std::string& name, AssetType type, std::string_view payload,
                                          std::string& error) {
    switch (type) {
        case AssetType::Text:
        case AssetType::Bytes: return std::make_shared<TextAsset>(name, std::string(payload), type);
        case AssetType::Document: return DocumentAsset::Parse(name, payload, &error);
        case AssetType::AnimatorController: return AnimatorController::Parse(name, payload, error);
        case AssetType::Table: {
            std::vector<Table> tables;
            if (!DecodeTables(payload, tables, error)) return nullptr;
            return std::make_shared<TableAsset>(name, std::move(tables));
        }
        default: break;
    }
    json j;
    if (!ParseJson(payload, j, error)) return nullptr;
    switch (type) {
        case AssetType::SpriteAtlas: {
            auto atlas = std::make_shared<SpriteAtlas>(name);
            if (!DecodeAtlas(j, *atlas, error)) return nullptr;
            return std::make_shared<ContentAsset<SpriteAtlas>>(name, std::move(atlas));
        }
        case AssetType::Material: {
            auto m = std::make_shared<Material>("", name);
            if (!DecodeMaterial(j, *m, error)) return nullptr;
            return std::make_shared<ContentAsset<Material>>(name, std::move(m));
        }
        case AssetType::AudioClip: {
            float length = 0;
            if (!DecodeClip(j, length, error)) return nullptr;
            return std::make_shared<AudioClip>(name, length);
        }
        case AssetType::Font:
            if (!DecodeFont(j, error)) return nullptr;
            return std::make_shared<Font>(name);
        case AssetType::Manifest: {
            std::map<std::string, DependencyManifest::Entry> bundles;
            if (!DecodeManifest(j, bundles, error)) return nullptr;
            return std::make_shared<DependencyManifest>(name, std::move(bundles));
        }
        default: break;
    }
    error = std::string("no reader for ") + AssetTypeName(type);
    return nullptr;
}

// Parsing and dumping again removes layout and sorts the keys, so sources that differ only in
// these give the same payload. The decoded asset is thrown away, as only its success counts, and
// payload is written only after that.
bool AssetCodec::EncodeDescriptor(AssetType type, std::string_view source, std::string& payload, std::string& error) {
    json j;
    if (!ParseJson(source, j, error)) return false;
    std::string canonical = j.dump();
    if (!Decode("check", type, canonical, error)) return false;
    payload = std::move(canonical);
    return true;
}

// The column names are taken from the first row alone, so every row must have its cells in that
// order. A table without rows is written with 0 columns and 0 rows, and its names are not kept.
std::string AssetCodec::EncodeTables(const std::vector<Table>& tables) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(tables.size()));
    for (auto& t : tables) {
        PutText(out, t.fileName);
        const std::vector<std::string> none;
        const auto& keys = t.rows.empty() ? none : t.rows.front().keys;
        PutU32(out, static_cast<uint32_t>(keys.size()));
        for (auto& k : keys) PutText(out, k);
        PutU32(out, static_cast<uint32_t>(t.rows.size()));
        // Writes exactly one cell per column, as DecodeTables expects: with 3 columns, a row of 2
        // values gets an empty third cell, and a fourth value would not be written.
        for (auto& r : t.rows)
            for (size_t c = 0; c < keys.size(); ++c) PutText(out, c < r.values.size() ? r.values[c] : std::string());
    }
    return out;
}

std::string AssetCodec::EncodeManifest(const std::map<std::string, DependencyManifest::Entry>& bundles) {
    json j = json::object();
    // Created even when there are no bundles, because DecodeManifest insists on an object under
    // this key.
    j["bundles"] = json::object();
    // Each inner pair starts with a string, which is what makes the JSON library build an object
    // from the braces and not a list. The dependencies are written even when empty.
    for (auto& [name, e] : bundles) j["bundles"][name] = {{"hash", e.hash}, {"dependencies", e.dependencies}};
    return j.dump();
}

}  // namespace engine
