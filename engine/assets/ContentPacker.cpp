/*
 * Turns a content folder into bundle files, a manifest bundle, a list of the written files with
 * their digests, and one built-in file. Pack runs Collect, CheckDocuments, the registered checks
 * and Write in that order, and Write starts only when the earlier steps have passed. The steps
 * share the plans, keyed by bundle name: Collect fills their entries, CheckDocuments adds their
 * dependencies, and Write turns them into bytes. A step stops the run by throwing Failure, whose
 * text Pack puts in the report.
 */
#include "engine/assets/ContentPacker.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetCodec.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/CsvReader.h"
#include "engine/assets/DependencyManifest.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentAsset.h"
#include "engine/assets/DocumentAsset.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters,
// pass through. Bundle names are stored in this form, and asset and template names are compared in
// it.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The same file gives the same key however its path was written.
std::string PathKey(const fs::path& p) {
    std::error_code ec;
    return fs::absolute(p, ec).lexically_normal().string();
}

// Not a std::exception, so Pack can tell it apart: this text is reported as it stands, while other
// exceptions get the prefix "packing failed: ".
struct Failure {
    std::string text;
};

[[noreturn]] void Fail(std::string text) { throw Failure{std::move(text)}; }

struct Document {
    std::string file;
    std::string bundle;
    std::shared_ptr<DocumentAsset> asset;
};

// What one bundle will hold. Tables stay apart from the entries until BundleBytes encodes them as
// a single asset. An empty name marks a plan that the map has only just created.
struct Plan {
    std::string name;
    std::string madeFrom;  // the file or folder that makes the bundle, for messages
    bool fromFolder = false;
    std::vector<BundleFormat::Entry> entries;
    std::map<std::string, std::string> assetFiles;  // lower-case asset name -> file
    std::string tableName;
    std::string tableFile;
    std::vector<Table> tables;
    // Bundles that must be loaded before this one. Being a set, it gives the manifest a sorted
    // list without duplicates.
    std::set<std::string> dependencies;
};

std::string ReadAll(const fs::path& p, const std::string& rel) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(rel + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return std::move(s).str();
}

// A folder that cannot be made is not reported here, since opening the file then fails too. The
// stream is tested after close, so an error in flushing the last bytes also counts.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail(p.string() + ": cannot be written");
}

// The first record is the header and must start with "id". Each later record becomes a row that
// carries the whole header as its keys, so its cell count must equal the header's. The id is also
// kept as the first value.
std::vector<Table> ReadTable(const std::string& text, const std::string& rel, const std::string& tableName) {
    std::vector<CsvReader::Record> records;
    int line = 0;
    std::string error;
    if (!CsvReader::Parse(text, records, line, error)) Fail(rel + ":" + std::to_string(line) + ": " + error);
    if (records.empty()) Fail(rel + ":1: the table has no header row");
    const auto& header = records[0].cells;
    if (header[0] != "id") Fail(rel + ":" + std::to_string(records[0].line) + ": the first column must be \"id\", not \"" + header[0] + "\"");
    for (size_t c = 0; c < header.size(); ++c)
        if (header[c].empty())
            Fail(rel + ":" + std::to_string(records[0].line) + ": column " + std::to_string(c + 1) + " has no name");
    Table t;
    t.fileName = tableName;
    for (size_t r = 1; r < records.size(); ++r) {
        if (records[r].cells.size() != header.size())
            Fail(rel + ":" + std::to_string(records[r].line) + ": " + std::to_string(records[r].cells.size()) +
                 " cells where the header has " + std::to_string(header.size()));
        TableRow row;
        row.id = records[r].cells[0];
        row.keys = header;
        // Moves the cells out of the record, so the id has to be copied before this.
        row.values = std::move(records[r].cells);
        row.fileName = tableName;
        t.rows.push_back(std::move(row));
    }
    return {std::move(t)};
}

struct Packer {
    const ContentPacker::Options& o;
    ContentPacker::Report& report;
    std::map<std::string, Plan> plans;  // by bundle name; "builtin" among them
    std::vector<Document> documents;
    // Points into documents, so it may be filled only once documents has stopped growing, that is,
    // after Collect.
    std::map<std::string, std::vector<const Document*>> templates;  // by lower-case name

    void Collect() {
        fs::path root = o.contentDir;
        std::error_code ec;
        if (!fs::is_directory(root, ec)) Fail(o.contentDir + ": no content folder");
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::string rel = fs::relative(it->path(), root, ec).generic_string();
            std::string name = it->path().filename().string();
            if (!name.empty() && name[0] == '.') {
                // Skipping the folder's own entry is not enough: without this the walk would go on
                // into a hidden folder and pick up files whose own names have no dot.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            if (rel.find('/') == std::string::npos) continue;  // notes at the top (README.md)
            if (it->path().extension() == ".meta") continue;
            files.push_back(rel);
        }
        // An error in stepping ends the loop like a normal end, so it is looked at here; otherwise
        // a partly listed folder would be packed as if complete.
        if (ec) Fail(o.contentDir + ": cannot be listed: " + ec.message());
        // Directory order depends on the file system. Sorting fixes the order of the tables in a
        // bundle, and which of two clashing files is named in the message.
        std::sort(files.begin(), files.end());
        for (auto& rel : files) Add(root / rel, rel);
    }

    // Works out the bundle and asset name from the path, opens or joins that bundle's plan, then
    // converts the file by its extension. Extensions are matched with their case, so ".TXT" is an
    // unknown kind.
    void Add(const fs::path& full, const std::string& rel) {
        std::vector<std::string> seg;
        for (size_t start = 0;;) {
            size_t slash = rel.find('/', start);
            seg.push_back(rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        fs::path last(seg.back());
        std::string ext = last.extension().string();
        std::string stem = last.stem().string();
        if (stem.empty()) Fail(rel + ": a content file needs a name before its extension");
        // Three layouts: "Builtin/fonts/Main.font" is the asset "fonts/Main" of the built-in
        // bundle; "UI/Shop.txt" alone makes the bundle "ui/shop" with the asset "Shop";
        // "UI/Shop/icons/Coin.txt" joins the bundle "ui/shop" as "Coin". Deeper folders count in
        // the name only for built-ins, so equal stems in two subfolders of a folder bundle clash
        // in Claim.
        bool builtin = seg[0] == "Builtin";
        std::string bundle, assetName, madeFrom;
        bool fromFolder = false;
        if (builtin) {
            bundle = BuiltinResources::kBundleName;
            assetName = rel.substr(std::string("Builtin/").size());
            assetName = assetName.substr(0, assetName.size() - ext.size());
            madeFrom = "Builtin";
            fromFolder = true;
        } else if (seg.size() == 2) {
            bundle = Lower(seg[0] + "/" + stem);
            assetName = stem;
            madeFrom = rel;
        } else {
            bundle = Lower(seg[0] + "/" + seg[1]);
            assetName = stem;
            madeFrom = seg[0] + "/" + seg[1];
            fromFolder = true;
        }
        Plan& plan = plans[bundle];
        if (plan.name.empty()) {
            plan.name = bundle;
            plan.madeFrom = madeFrom;
            plan.fromFolder = fromFolder;
        } else if (plan.madeFrom != madeFrom || !fromFolder) {
            // Only files of the same folder may share a plan. "UI/Shop.txt" beside a folder
            // "UI/Shop" gives "ui/shop" twice and is refused, as are two paths that differ only in
            // case.
            Fail(rel + ": makes the bundle '" + bundle + "', which '" + plan.madeFrom + "' makes already");
        }

        std::string bytes = ReadAll(full, rel);
        if (ext == ".csv") {
            // The CSV files of a folder bundle make one table asset named after the folder:
            // "Config/Levels/easy.csv" and "hard.csv" become the tables "easy" and "hard" of the
            // asset "Levels". Only the first file claims the name, as a claim by the second would
            // clash with it.
            std::string tableName = fromFolder && !builtin ? seg[1] : stem;
            if (builtin) tableName = assetName;
            for (auto& t : ReadTable(bytes, rel, stem)) plan.tables.push_back(std::move(t));
            if (plan.tableName.empty()) {
                plan.tableName = tableName;
                plan.tableFile = rel;
                Claim(plan, tableName, rel);
            } else if (builtin) {
                Fail(rel + ": the built-in resources hold one table asset, which '" + plan.tableFile + "' makes already");
            }
            return;
        }
        AssetType type;
        std::string payload;
        std::string error;
        if (ext == ".blueprint" || ext == ".scene") {
            nlohmann::json j;
            if (!AssetCodec::ParseJson(bytes, j, error)) Fail(rel + ": " + error);
            // The payload is dumped from the parsed JSON, so changing only the spacing of the
            // source leaves the packed bytes, and with them the bundle's digest, as they were.
            payload = j.dump();
            auto doc = DocumentAsset::Parse(assetName, payload, &error);
            if (!doc) Fail(rel + ": " + error);
            if (doc->IsScene() != (ext == ".scene"))
                Fail(rel + ": a " + ext + " file holds a " + (ext == ".scene" ? "scene" : "template") +
                     " document (\"kind\": \"" + (ext == ".scene" ? "scene" : "template") + "\")");
            doc->SetBundleName(bundle);
            // The parsed document is kept for the checks, which need all documents at once; the
            // bundle gets only the payload text.
            documents.push_back({rel, bundle, doc});
            type = AssetType::Document;
        } else if (ext == ".json" || ext == ".txt") {
            type = AssetType::Text;
            payload = std::move(bytes);
        } else if (ext == ".bytes") {
            type = AssetType::Bytes;
            payload = std::move(bytes);
        } else {
            static const std::map<std::string, AssetType> descriptors = {{".atlas", AssetType::SpriteAtlas},
                                                                         {".clip", AssetType::AudioClip},
                                                                         {".controller", AssetType::AnimatorController},
                                                                         {".font", AssetType::Font},
                                                                         {".material", AssetType::Material}};
            auto it = descriptors.find(ext);
            if (it == descriptors.end()) Fail(rel + ": unknown kind of content file ('" + ext + "')");
            type = it->second;
            if (!AssetCodec::EncodeDescriptor(type, bytes, payload, error)) Fail(rel + ": " + error);
        }
        Claim(plan, assetName, rel);
        plan.entries.push_back({assetName, type, std::move(payload)});
    }

    // Names are unique within a bundle whatever their case or type, so "Coin.txt" and "coin.atlas"
    // clash. A failed emplace leaves the first file in the map, which is the one the message
    // names.
    void Claim(Plan& plan, const std::string& assetName, const std::string& rel) {
        auto [it, fresh] = plan.assetFiles.emplace(Lower(assetName), rel);
        if (!fresh)
            Fail(rel + ": the bundle '" + plan.name + "' already holds an asset named '" + assetName + "' (from '" +
                 it->second + "')");
    }

    // Indexes the templates, then notes nested dependencies and installs a resolver on every
    // document before the first Validate, so a lookup that leads into another document finds that
    // one ready too. The search for circles comes last, when all dependencies are known.
    void CheckDocuments() {
        for (auto& d : documents)
            if (d.asset->IsTemplate()) templates[Lower(d.asset->Name())].push_back(&d);

        // A template of the document's own bundle wins; otherwise the name must be unique in the
        // content. With "Button" in both ui/shop and ui/menu, a document in ui/shop gets its own,
        // while one in ui/map gets nullptr and the loop below reports the name as ambiguous.
        auto pick = [this](const Document& from, const std::string& name) -> const Document* {
            auto it = templates.find(Lower(name));
            if (it == templates.end()) return nullptr;
            for (auto* d : it->second)
                if (d->bundle == from.bundle) return d;
            return it->second.size() == 1 ? it->second.front() : nullptr;
        };
        for (auto& d : documents) {
            for (auto& name : d.asset->NestedTemplates()) {
                auto it = templates.find(Lower(name));
                const Document* target = pick(d, name);
                if (!target && it != templates.end() && it->second.size() > 1) {
                    std::string where;
                    for (auto* t : it->second) where += (where.empty() ? "" : ", ") + t->file;
                    Fail(d.file + ": the template name '" + name + "' is ambiguous: " + where);
                }
                if (!target) continue;  // reported by the check below
                bool fromBuiltin = d.bundle == BuiltinResources::kBundleName;
                bool toBuiltin = target->bundle == BuiltinResources::kBundleName;
                // The built-in bundle has no manifest entry, so its need for another bundle could
                // not be recorded. For the same reason a dependency on built-ins is not noted
                // below.
                if (fromBuiltin && !toBuiltin)
                    Fail(d.file + ": a built-in document can nest only built-in templates, not '" + name + "' (" +
                         target->file + ")");
                if (!toBuiltin && target->bundle != d.bundle) plans[d.bundle].dependencies.insert(target->bundle);
            }
            const Document* self = &d;
            // Keeps the address of the document and, through pick, of this Packer. It may be
            // called only while both are in place, so documents must not grow from here on.
            d.asset->SetTemplateResolver([self, pick](const std::string& name) -> std::shared_ptr<DocumentAsset> {
                const Document* t = pick(*self, name);
                return t ? t->asset : nullptr;
            });
        }
        for (auto& d : documents) {
            auto problems = d.asset->Validate();
            if (!problems.empty()) Fail(d.file + ": " + problems.front().Describe());
        }
        // Must come before the search for circles, because it adds the dependencies on material
        // bundles.
        CheckAssetReferences();
        // The manifest has no circles: a bundle is loaded after all it needs.
        std::set<std::string> done, visiting;
        std::vector<std::string> trail;
        // Depth-first walk: visiting holds the bundles on the current path, done those finished
        // with, and trail the path in order. If a needs b, b needs c and c needs b, the message
        // starts at the first b and reads "b > c > b".
        std::function<void(const std::string&)> visit = [&](const std::string& b) {
            if (done.count(b)) return;
            if (visiting.count(b)) {
                std::string loop;
                auto start = std::find(trail.begin(), trail.end(), b);
                for (auto it = start; it != trail.end(); ++it) loop += *it + " > ";
                Fail("bundle dependencies go round in a circle: " + loop + b);
            }
            visiting.insert(b);
            trail.push_back(b);
            // Dependencies name only planned bundles, so this lookup adds no plan; an added one
            // would be written as an empty bundle.
            for (auto& dep : plans[b].dependencies) visit(dep);
            trail.pop_back();
            visiting.erase(b);
            done.insert(b);
        };
        for (auto& [name, plan] : plans) visit(name);
    }

    // Every asset a document names must be in the content: a name that no bundle holds would
    // leave the field empty in the game.
    void CheckAssetReferences() {
        AssetCatalog catalog;
        for (auto& [name, plan] : plans) {
            for (auto& e : plan.entries) {
                catalog.Add(e.name, e.type);
                if (e.type != AssetType::SpriteAtlas) continue;
                std::string error;
                // Sprite names are found only inside the atlas, so the packed payload is decoded
                // again to list them.
                auto atlas = AssetCast<SpriteAtlas>(AssetCodec::Decode(e.name, e.type, e.payload, error));
                if (!atlas) Fail(plan.assetFiles[Lower(e.name)] + ": " + error);
                for (auto& sprite : atlas->SpriteNames()) catalog.AddSprite(sprite);
            }
            // The table asset has no entry until BundleBytes runs, so it is added to the catalog
            // by its planned name.
            if (!plan.tableName.empty()) catalog.Add(plan.tableName, AssetType::Table);
        }
        for (auto& d : documents)
            if (d.asset->IsTemplate()) catalog.AddTemplate(d.asset->Name());
        for (auto& d : documents)
            for (auto& use : d.asset->AssetReferences())
                if (!use.field->assetPacked(catalog, use.name))
                    Fail(d.file + ": " +
                         DocumentProblem{use.object, use.component, use.field->name,
                                         "no bundle holds the " + use.field->assetKind() + " '" + use.name + "'"}
                             .Describe());
        // A document that names a material of another bundle depends on that bundle: loading the
        // document loads the material with it, so its instances show the material.
        std::map<std::string, std::string> materialBundle;
        for (auto& [name, plan] : plans)
            for (auto& e : plan.entries)
                if (e.type == AssetType::Material) materialBundle.emplace(Lower(e.name), name);
        for (auto& d : documents) {
            if (d.bundle == BuiltinResources::kBundleName) continue;
            for (auto& use : d.asset->AssetReferences()) {
                auto it = materialBundle.find(Lower(use.name));
                if (it == materialBundle.end() || it->second == d.bundle || it->second == BuiltinResources::kBundleName)
                    continue;
                // A sprite or another asset may bear the same name as a material. Asking the field
                // about a catalog that holds just this material shows whether it takes materials;
                // going by the name alone would add needless dependencies.
                AssetCatalog material;
                material.Add(use.name, AssetType::Material);
                if (use.field->assetPacked(material, use.name)) plans[d.bundle].dependencies.insert(it->second);
            }
        }
    }

    // Call it once for each plan, as it adds the table entry to the plan itself. Sorting by
    // lower-case name, then type, keeps the bytes independent of the order in which entries were
    // added.
    static std::string BundleBytes(Plan& plan) {
        if (!plan.tables.empty())
            plan.entries.push_back({plan.tableName, AssetType::Table, AssetCodec::EncodeTables(plan.tables)});
        std::sort(plan.entries.begin(), plan.entries.end(), [](const auto& a, const auto& b) {
            std::string la = Lower(a.name), lb = Lower(b.name);
            return la != lb ? la < lb : a.type < b.type;
        });
        return BundleFormat::Write(plan.name, plan.entries);
    }

    // The order matters: the manifest needs the digests of the bundles, the list needs the
    // manifest bundle's line, and the built-in file contains the list. Clearing out old files
    // comes last, when the set of written paths is complete.
    void Write() {
        fs::path platformDir = fs::path(o.outDir) / o.platform;
        std::set<std::string> written;
        std::map<std::string, DependencyManifest::Entry> manifest;
        std::vector<std::string> lines;
        // Writes one file under the platform folder and notes it for the clean-up, the report and
        // the list. A 2048-byte "ui/shop" gets the line "/ui/shop#", its digest, then "#2048".
        auto emit = [&](const std::string& rel, const std::string& bytes) {
            fs::path p = platformDir / rel;
            WriteAll(p, bytes);
            written.insert(PathKey(p));
            report.written.push_back(p.string());
            lines.push_back("/" + rel + "#" + ContentPacker::Md5Hex(bytes) + "#" + std::to_string(bytes.size()));
            return ContentPacker::Md5Hex(bytes);
        };
        for (auto& [name, plan] : plans) {
            if (name == BuiltinResources::kBundleName) continue;
            std::string hash = emit(name, BundleBytes(plan));
            manifest[name] = {hash, std::vector<std::string>(plan.dependencies.begin(), plan.dependencies.end())};
            ++report.bundles;
        }
        // The manifest bundle is named after the platform, so for "Android" it is Android/Android.
        // It gets a line in the list, but no entry in the manifest and no place in the bundle
        // count.
        emit(o.platform, BundleFormat::Write(o.platform, {{DependencyManifest::kAssetName, AssetType::Manifest,
                                                          AssetCodec::EncodeManifest(manifest)}}));
        std::sort(lines.begin(), lines.end());
        std::string list;
        for (auto& l : lines) list += l + "\n";
        fs::path info = platformDir / "AssetInfo.txt";
        // Written without emit, as the list cannot hold its own digest. It therefore has to be
        // added to written by hand, or the clean-up would delete it.
        WriteAll(info, list);
        written.insert(PathKey(info));
        report.written.push_back(info.string());

        // Creates an empty plan when the content has no Builtin folder, so the built-in file is
        // still written and holds at least the list.
        Plan& builtin = plans[BuiltinResources::kBundleName];
        builtin.name = BuiltinResources::kBundleName;
        if (builtin.assetFiles.count("unpackassets"))
            Fail("Builtin: 'UnpackAssets' is made by the packer; content/Builtin must not hold it");
        builtin.entries.push_back({"UnpackAssets", AssetType::Text, list});
        WriteAll(o.builtinFile, BundleBytes(builtin));
        report.written.push_back(o.builtinFile);
        // The built-in file may lie inside the platform folder; this keeps the clean-up from
        // removing it.
        written.insert(PathKey(o.builtinFile));

        // Files left from content that is gone would still be served; remove them.
        std::error_code ec;
        // Collected first and deleted after the walk, because a directory iterator need not notice
        // changes made while it runs.
        std::vector<fs::path> stale;
        for (auto it = fs::recursive_directory_iterator(platformDir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && !written.count(PathKey(it->path()))) stale.push_back(it->path());
        for (auto& p : stale) fs::remove(p, ec);
        // Removing a folder can leave its parent empty, so passes repeat until one removes
        // nothing. For an empty ui/old/icons, the first pass takes icons, the second old, and the
        // third ui if nothing else is in it.
        for (bool removed = true; removed;) {
            removed = false;
            std::vector<fs::path> empty;
            for (auto it = fs::recursive_directory_iterator(platformDir, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_directory() && fs::is_empty(it->path())) empty.push_back(it->path());
            for (auto& p : empty) removed = fs::remove(p, ec) || removed;
        }
    }
};

}  // namespace

// Gives two lower-case hex digits for each byte, high half first, so the byte 0x3f becomes "3f"
// and the 16-byte digest 32 characters. If the library fails, the result is an empty string.
std::string ContentPacker::Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 || EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

namespace {

std::vector<ContentPacker::Check>& Checks() {
    // Built on first use, so AddCheck works from static initialisers of other source files,
    // whichever runs first.
    static std::vector<ContentPacker::Check> checks;
    return checks;
}

}  // namespace

// The constant result lets the call initialise a static variable, which is how a check can
// register before main.
bool ContentPacker::AddCheck(Check check) {
    Checks().push_back(std::move(check));
    return true;
}

// Failures come back in the report and are not thrown. If Write fails part way, files already
// written stay on disk and remain listed in report.written, so callers must go by report.ok.
ContentPacker::Report ContentPacker::Pack(const Options& options) {
    Report report;
    try {
        // The name serves both as a folder and as the manifest bundle's file name, so a slash
        // would put the files at another depth.
        if (options.platform.empty() || options.platform.find('/') != std::string::npos)
            Fail("the platform folder name '" + options.platform + "' is not a plain name");
        if (options.outDir.empty() || options.builtinFile.empty()) Fail("no output folder or built-in file given");
        Packer p{options, report, {}, {}, {}};
        p.Collect();
        p.CheckDocuments();
        // Checks run in the order they were added and read the content folder for themselves. An
        // empty string means no problem; the first other answer ends the run before Write.
        for (const auto& check : Checks())
            if (std::string problem = check(options.contentDir); !problem.empty()) Fail(problem);
        p.Write();
        report.ok = true;
    } catch (const Failure& f) {
        report.ok = false;
        report.error = f.text;
    } catch (const std::exception& e) {
        report.ok = false;
        report.error = std::string("packing failed: ") + e.what();
    }
    return report;
}

}  // namespace engine
