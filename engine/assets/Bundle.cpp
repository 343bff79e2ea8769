/*
 * Turns checked bundle bytes into assets on demand. Every load goes through Open, which validates
 * the bytes with BundleFormat, refuses a name already loaded and puts the bundle on a process-wide
 * list that lookups walk in load order. LoadEntry decodes an asset at its first request and caches
 * it by entry index until Unload. The async variants run the same code from a frame hook, and
 * opening a bundle while an engine runs makes its scene documents known to the scene manager.
 */
#include "engine/assets/Bundle.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

struct Bundle::State {
    std::string name;
    std::string path;
    // Kept while the bundle is loaded, since payloads are cut out of it whenever an entry is first
    // requested.
    std::string bytes;
    BundleFormat::Parsed parsed;
    // Keyed by the index into parsed.entries, so entries that share a name but differ in type stay
    // apart.
    std::map<size_t, std::shared_ptr<Asset>> loaded;
    bool isLoaded = true;
};

namespace {

// Weak pointers: the list does not own bundles, so one whose last holder drops it disappears from
// Loaded() even without Unload.
std::vector<std::weak_ptr<Bundle>>& LoadedList() {
    static std::vector<std::weak_ptr<Bundle>> list;
    return list;
}

// Template documents handed out by any bundle, so that templates nesting them find them
// after their bundle was unloaded with its objects kept.
std::vector<std::weak_ptr<DocumentAsset>>& LoadedTemplates() {
    static std::vector<std::weak_ptr<DocumentAsset>> list;
    return list;
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 accented letters, must match
// exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Runs work at the start of the next frame, so that a load asked for in a frame completes in
// a later one, whatever phase asked for it.
void AtNextFrame(std::function<void()> work) {
    Engine* e = Engine::Current();
    if (!e) {
        work();
        return;
    }
    long asked = e->GetClock().frameCount;
    bool inFrame = e->InFrame();
    // The hook has to remove itself, but its id is known only once AddHook returns, so both sides
    // share this cell.
    auto id = std::make_shared<int>(0);
    *id = e->AddHook(FramePhase::FrameStart, [e, id, asked, inFrame, work = std::move(work)] {
        // A load asked for during frame 7 may still meet that frame's FrameStart; it is skipped
        // and the work runs in frame 8. A load asked for between frames runs at the next
        // FrameStart, whatever the count says.
        if (inFrame && e->GetClock().frameCount == asked) return;
        e->RemoveHook(*id);
        work();
    });
}

struct ProviderMark {
    Engine* engine;
};

// Scenes of loaded bundles become known to the running engine's scene manager. The mark dies
// with the provider, that is with the engine, so a later engine gets a provider of its own.
void EnsureSceneProvider() {
    static std::weak_ptr<ProviderMark> current;
    Engine* e = Engine::Current();
    if (!e) return;
    if (auto m = current.lock(); m && m->engine == e) return;
    auto mark = std::make_shared<ProviderMark>(ProviderMark{e});
    current = mark;
    // The lambda's copy of mark is its only lasting owner, which ties the mark's life to the
    // provider's.
    e->Scenes().AddProvider([mark](const std::string& name) -> std::optional<SceneManager::Builder> {
        std::shared_ptr<DocumentAsset> found;
        // The first pass wants the exact name in any bundle, so an exact match in a later bundle
        // beats one differing in case in an earlier bundle.
        for (int pass = 0; pass < 2 && !found; ++pass)
            for (auto& b : Bundle::Loaded()) {
                for (auto& entry : b->Entries()) {
                    if (entry.type != AssetType::Document) continue;
                    if (pass == 0 ? entry.name != name : !EqualsNoCase(entry.name, name)) continue;
                    auto doc = b->LoadAsset<DocumentAsset>(entry.name);
                    // A document of that name that is not a scene is passed over and the search
                    // goes on.
                    if (doc && doc->IsScene()) {
                        found = doc;
                        break;
                    }
                }
                if (found) break;
            }
        if (!found) return std::nullopt;
        // The builder shares ownership of the document, so the object still exists when the scene
        // is built later.
        return SceneManager::Builder([found](Scene&) { found->BuildScene(); });
    });
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file does not set this flag; it passes as zero bytes and BundleFormat::Read then
    // refuses it.
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    bytes = std::move(s).str();
    return true;
}

}  // namespace

Bundle::Bundle(Key) : state_(std::make_unique<State>()) {}

Bundle::~Bundle() { MarkDead(); }

std::shared_ptr<Bundle> Bundle::Open(std::string bytes, const std::string& path) {
    BundleFormat::Parsed parsed;
    std::string error;
    if (!BundleFormat::Read(bytes, parsed, error)) {
        Log::Error("bundle '" + path + "' is refused: " + error);
        return nullptr;
    }
    // The name comes from the file's contents, not its path, so a copy of a loaded bundle under
    // another path is refused too.
    if (auto other = FindLoaded(parsed.name)) {
        Log::Error("bundle '" + path + "' is refused: a bundle named '" + parsed.name + "' is already loaded from '" +
                   other->Path() + "'");
        return nullptr;
    }
    auto b = std::make_shared<Bundle>(Key{});
    b->state_->name = parsed.name;
    b->state_->path = path;
    // Moving the bytes is fine because parsed holds copied names and numeric offsets, not views
    // into them.
    b->state_->bytes = std::move(bytes);
    b->state_->parsed = std::move(parsed);
    auto& list = LoadedList();
    std::erase_if(list, [](auto& w) { return w.expired(); });
    list.push_back(b);
    EnsureSceneProvider();
    return b;
}

std::shared_ptr<Bundle> Bundle::LoadFromFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadFile(path, bytes, error)) {
        Log::Error("bundle '" + path + "' " + error);
        return nullptr;
    }
    return Open(std::move(bytes), path);
}

std::shared_ptr<Bundle> Bundle::LoadFromMemory(std::string bytes, const std::string& label) {
    return Open(std::move(bytes), label);
}

std::shared_ptr<BundleLoadOperation> Bundle::LoadFromFileAsync(const std::string& path) {
    auto op = std::make_shared<BundleLoadOperation>();
    // With no engine running this executes at once, so the operation is already finished when it
    // is returned.
    AtNextFrame([op, path] {
        op->bundle_ = LoadFromFile(path);
        op->Finish();
    });
    return op;
}

// Returns owning pointers in a fresh vector, so callers can load or unload bundles while looping
// over the result.
std::vector<std::shared_ptr<Bundle>> Bundle::Loaded() {
    std::vector<std::shared_ptr<Bundle>> out;
    for (auto& w : LoadedList())
        if (auto b = w.lock(); b && b->IsLoaded()) out.push_back(std::move(b));
    return out;
}

std::shared_ptr<Bundle> Bundle::FindLoaded(std::string_view name) {
    for (auto& b : Loaded())
        if (b->Name() == name) return b;
    return nullptr;
}

std::shared_ptr<DocumentAsset> Bundle::FindTemplate(std::string_view name, std::string_view preferBundle) {
    auto fromBundle = [&](Bundle& b) -> std::shared_ptr<DocumentAsset> {
        auto doc = b.LoadAsset<DocumentAsset>(name);
        return doc && doc->IsTemplate() ? doc : nullptr;
    };
    if (!preferBundle.empty())
        if (auto b = FindLoaded(preferBundle))
            if (auto doc = fromBundle(*b)) return doc;
    auto& alive = LoadedTemplates();
    std::erase_if(alive, [](auto& w) { return w.expired(); });
    // Nothing is loaded inside this loop, which matters because LoadEntry appends to the same
    // vector and could invalidate the iteration.
    for (auto& w : alive)
        if (auto doc = w.lock(); doc && doc->IsAlive() && doc->IsTemplate() && EqualsNoCase(doc->Name(), name))
            return doc;
    for (auto& b : Loaded())
        if (auto doc = fromBundle(*b)) return doc;
    return nullptr;
}

const std::string& Bundle::Name() const { return state_->name; }
const std::string& Bundle::Path() const { return state_->path; }
bool Bundle::IsLoaded() const { return state_->isLoaded; }

std::vector<Bundle::Entry> Bundle::Entries() const {
    std::vector<Entry> out;
    if (!state_->isLoaded) return out;
    for (auto& e : state_->parsed.entries) out.push_back({e.name, e.type});
    return out;
}

std::vector<std::string> Bundle::AssetNames() const {
    std::vector<std::string> out;
    for (auto& e : Entries()) out.push_back(e.name);
    return out;
}

bool Bundle::Contains(std::string_view assetName) const {
    for (auto& e : Entries())
        if (EqualsNoCase(e.name, assetName)) return true;
    return false;
}

std::vector<std::string> Bundle::ScenePaths() const {
    std::vector<std::string> out;
    // Whether a document is a scene is known only after decoding, so this const query may fill the
    // asset cache through LoadEntry.
    auto& self = const_cast<Bundle&>(*this);
    for (size_t i = 0; state_->isLoaded && i < state_->parsed.entries.size(); ++i) {
        if (state_->parsed.entries[i].type != AssetType::Document) continue;
        auto doc = std::dynamic_pointer_cast<DocumentAsset>(self.LoadEntry(i));
        if (doc && doc->IsScene()) out.push_back(doc->Name());
    }
    return out;
}

bool Bundle::IsSceneBundle() const {
    if (!state_->isLoaded || state_->parsed.entries.empty()) return false;
    for (auto& e : state_->parsed.entries)
        if (e.type != AssetType::Document) return false;
    // Runs after the type check, so a mixed bundle is answered without decoding. A document that
    // fails to decode is missing from ScenePaths, and the result is then false.
    return ScenePaths().size() == state_->parsed.entries.size();
}

// The index must be within parsed.entries. Failures are not cached: each further request decodes
// again and logs again.
std::shared_ptr<Asset> Bundle::LoadEntry(size_t index) {
    auto& s = *state_;
    if (auto it = s.loaded.find(index); it != s.loaded.end()) return it->second;
    const auto& e = s.parsed.entries[index];
    // Offsets count from the start of the body: with bodyStart 48, offset 50 and size 10 select
    // bytes 98 to 107. BundleFormat::Read has already checked that the range fits.
    std::string_view payload = std::string_view(s.bytes).substr(s.parsed.bodyStart + e.offset, e.size);
    std::string error;
    auto asset = AssetCodec::Decode(e.name, e.type, payload, error);
    if (!asset) {
        Log::Error("bundle '" + s.name + "': the " + std::string(AssetTypeName(e.type)) + " '" + e.name +
                   "' cannot be read: " + error);
        return nullptr;
    }
    if (auto doc = std::dynamic_pointer_cast<DocumentAsset>(asset)) {
        doc->SetBundleName(s.name);
        if (doc->IsTemplate()) LoadedTemplates().push_back(doc);
    }
    s.loaded[index] = asset;
    return asset;
}

std::shared_ptr<Asset> Bundle::Load(std::string_view name, Accepts accepts) {
    auto& s = *state_;
    if (!s.isLoaded) {
        Log::Error("bundle '" + s.name + "' is unloaded; '" + std::string(name) + "' cannot be loaded from it");
        return nullptr;
    }
    // An exact name first, then one that differs only in case.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.parsed.entries.size(); ++i) {
            const auto& e = s.parsed.entries[i];
            // Type is tested before the name, so a clip called "icon" does not hide an atlas
            // called "icon".
            if (!accepts(e.type)) continue;
            if (pass == 0 ? e.name != name : !EqualsNoCase(e.name, name)) continue;
            // The first match decides: if it cannot be decoded the result is nullptr, and no
            // further entry is tried.
            return LoadEntry(i);
        }
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> Bundle::LoadAll(Accepts accepts) {
    std::vector<std::shared_ptr<Asset>> out;
    if (!state_->isLoaded) return out;
    for (size_t i = 0; i < state_->parsed.entries.size(); ++i)
        if (accepts(state_->parsed.entries[i].type))
            if (auto a = LoadEntry(i)) out.push_back(std::move(a));
    return out;
}

std::shared_ptr<AssetLoadOperation> Bundle::LoadAsync(std::string_view name, Accepts accepts) {
    auto op = std::make_shared<AssetLoadOperation>();
    // The bundle may be unloaded or dropped before the next frame; the load then yields nothing.
    std::weak_ptr<Bundle> self = weak_from_this();
    // The name is copied because the caller's view may be gone by the next frame.
    AtNextFrame([op, self, n = std::string(name), accepts] {
        if (auto b = self.lock()) op->asset_ = b->Load(n, accepts);
        op->Finish();
    });
    return op;
}

void Bundle::Unload(bool unloadAllLoadedObjects) {
    auto& s = *state_;
    if (!s.isLoaded) return;
    // Cleared before any asset is destroyed, so code reached from Destroy sees an unloaded bundle,
    // and a nested Unload returns at once. Moving the map out keeps the loop below independent of
    // the state.
    s.isLoaded = false;
    auto loaded = std::move(s.loaded);
    s.loaded.clear();
    if (unloadAllLoadedObjects)
        for (auto& [index, asset] : loaded) asset->Destroy();
    // Swapping with an empty string gives the memory back, where clear() may keep the capacity.
    // Name and path stay, as Name(), Path() and Load's error message still use them.
    std::string().swap(s.bytes);
    s.parsed.entries.clear();
    MarkDead();
}

}  // namespace engine
