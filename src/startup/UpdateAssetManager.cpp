/*
 * Brings the bundles of the download folder up to the server's manifest in one chain of
 * coroutines: a first launch copies the packed files, then the local manifest is read, the
 * server's is fetched, the bundles whose hashes differ are downloaded one after another, and the
 * server's manifest bytes are stored last. The routines share the two manifests and failed_, which
 * the nested download adds to and progress reads afterwards, so the manifests have to be loaded
 * before download is called. Path checks and file writing are borrowed from UpdateManager.
 */
#include "startup/UpdateAssetManager.h"

#include <filesystem>
#include <system_error>

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "core/PathUtils.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Strings.h"
#include "engine/net/HttpClient.h"
#include "startup/UpdateManager.h"

ENGINE_COMPONENT(UpdateAssetManager);

namespace fs = std::filesystem;
using engine::Log;

namespace {

engine::HttpClient& Http() { return engine::Engine::Current()->Http(); }

void Fire(const char* msg, const std::vector<std::any>& args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

std::string Failure(const engine::HttpRequestOperation& op) {
    if (!op.error.empty()) return op.error;
    if (op.isNetworkError || op.isTimeout) return "network error";
    return "";
}

// The manifest asset of a bundle's bytes or file; the bundle itself is let go at once.
std::shared_ptr<engine::DependencyManifest> ManifestOf(std::shared_ptr<engine::Bundle> bundle, const char* assetName) {
    // Null is passed on and later read as "no manifest": without a local one every bundle is
    // fetched, without the server's none is.
    if (!bundle) return nullptr;
    auto manifest = bundle->LoadAsset<engine::DependencyManifest>(assetName);
    bundle->Unload(false);
    return manifest;
}

}  // namespace

// Only starts the routine and returns. onComplete runs later, also after a failed manifest request
// or failed bundles, so it marks the end of the check and not its success.
void UpdateAssetManager::CheckAsset(std::function<void()> onComplete) {
    Fire(GameEvents::Msg_ShowLoadingContent, {std::string("Checking Update...")});
    StartRoutine(progress(std::move(onComplete)));
}

engine::Routine UpdateAssetManager::progress(std::function<void()> onComplete) {
    // Only the presence of the key counts, not its value. It is set before the copy is awaited, so
    // the copy is started once per set of stored preferences.
    if (!engine::Prefs::HasKey("IsFirstLaunch")) {
        engine::Prefs::SetString("IsFirstLaunch", "false");
        co_yield streamingAssetfolderCopyToDownloadFolder();
    }
    const std::string& localPath = GameConfigs::LocalManifestPath();
    std::error_code ec;
    if (fs::exists(localPath, ec))
        curManifest = ManifestOf(engine::Bundle::LoadFromFile(localPath), "AssetBundleManifest");
    else
        Log::Info("本地资源文件丢失:" + localPath);

    Log::Info("获取资源服务器资源manifest :" + GameConfigs::OnlineManifestPath());
    Fire(GameEvents::Msg_ShowLoadingContent, {std::string("Checking Update...")});
    auto op = Http().Get(GameConfigs::OnlineManifestPath());
    co_yield op;
    // Without an answer nothing is downloaded and the local manifest stays as it was, so the next
    // check starts from the same state.
    if (std::string failure = Failure(*op); !failure.empty()) {
        Log::Error(failure);
        if (onComplete) onComplete();
        co_return;
    }
    if (op->status == 200) {
        // The raw bytes are kept beside the parsed manifest because the local manifest file is
        // written from them, byte for byte, once the downloads are through.
        onlineManifestBytes_ = op->body;
        onlineManifest = ManifestOf(engine::Bundle::LoadFromMemory(op->body, GameConfigs::OnlineManifestPath()),
                                    "AssetBundlemanifest");
    }
    // DownloadAll only adds to this counter, so it is cleared just before the run whose result
    // decides about storing the manifest.
    failed_ = 0;
    co_yield download();
    // The local manifest says which bundles are current: it takes the server's only when that
    // was read and every bundle it changed was written, so a failed one is fetched next time.
    if (onlineManifest && failed_ == 0)
        writeFile(localPath, onlineManifestBytes_);
    else if (onlineManifest)
        Log::Error("manifest: " + std::to_string(failed_) + " bundles failed; the local manifest is kept");
    if (onComplete) onComplete();
}

// Compares hash by hash: with a:11, b:22 locally and a:11, b:33, c:44 on the server, the result is
// b and c. Bundles that only the local manifest names are not returned.
std::vector<std::string> UpdateAssetManager::getDownloadFileName() const {
    if (!onlineManifest) return {};
    if (!curManifest) return onlineManifest->AllBundles();
    // This compares pointers, not contents; two separately loaded manifests with equal contents
    // pass through the loop and give an empty list as well.
    if (curManifest == onlineManifest) return {};
    std::vector<std::string> out;
    for (const auto& name : onlineManifest->AllBundles())
        if (!curManifest->Contains(name) || curManifest->Hash(name) != onlineManifest->Hash(name)) out.push_back(name);
    return out;
}

bool UpdateAssetManager::Locate(const std::string& name, std::string& url, std::string& file) const {
    // Manifest names are passed without a leading slash while the check demands one, so it is
    // added for the check only. "ui/main" passes as "/ui/main"; "../x" becomes "/../x" and is
    // refused.
    if (!UpdateManager::IsSafeShortPath("/" + name)) {
        Log::Error("manifest: skipped the unsafe bundle name '" + name + "'");
        return false;
    }
    url = GameConfigs::ResServerUrl() + "/" + GameConfigs::CurPlatformName() + "/" + name;
    file = UpdateManager::JoinPath(GameConfigs::LocalABRootPath(), name);
    return true;
}

bool UpdateAssetManager::Matches(const std::string& name, const std::string& bytes) const {
    // A list of names can be downloaded without a manifest having been fetched; there is then no
    // digest to compare and the bytes are accepted.
    if (!onlineManifest) return true;
    return engine::AsciiLower(engine::ContentPacker::Md5Hex(bytes)) == engine::AsciiLower(onlineManifest->Hash(name));
}

bool UpdateAssetManager::writeFile(const std::string& path, const std::string& bytes) {
    return UpdateManager::Instance().writeFile(path, bytes);
}

// The list is worked out at the moment of the call, before the routine takes its first step, so
// both manifests must already be in place.
engine::Routine UpdateAssetManager::download() { return DownloadAll(getDownloadFileName(), true); }

engine::Routine UpdateAssetManager::download(std::vector<std::string> names) { return DownloadAll(std::move(names), false); }

// The names are taken by value because the routine outlives the caller's statement; a reference
// could dangle after the first wait.
engine::Routine UpdateAssetManager::DownloadAll(std::vector<std::string> names, bool announce) {
    if (names.empty()) {
        Log::Info("没有需要更新的资源");
        co_return;
    }
    totalSize = 0;
    Log::Info("totalSize:" + std::to_string(totalSize) + ", totalSizeInM:" + std::to_string(names.size()));
    const double start = engine::Time::TimeSinceLevelLoad();
    double finishedMegabytes = 0;
    int done = 0;
    const int total = static_cast<int>(names.size());
    for (const auto& name : names) {
        std::string url, file;
        if (!Locate(name, url, file)) {
            // A refused name counts as a failure, which keeps progress from storing the server's
            // manifest.
            ++failed_;
        } else {
            auto op = Http().Get(url);
            // The request is polled frame by frame instead of being awaited whole, so progress can
            // be announced while it runs.
            while (!op->IsDone()) {
                const double megabytes = static_cast<double>(op->BytesReceived()) / 1048576.0;
                Log::Info("download size:" + std::to_string(static_cast<int64_t>(megabytes)));
                const double seconds = engine::Time::TimeSinceLevelLoad() - start;
                // An average over the whole run in kilobytes per second: 3 MB finished plus 1 MB
                // received after 8 seconds gives 4 * 1024 / 8 = 512. Zero seconds gives 0 instead
                // of a division by zero.
                const double speed = seconds > 0 ? (megabytes + finishedMegabytes) * 1024 / seconds : 0;
                Fire(GameEvents::Msg_DownloadProgress, {std::string("Downloading..."), done, total, speed});
                co_yield engine::NextFrame{};
            }
            if (std::string failure = Failure(*op); !failure.empty()) {
                Log::Error(failure);
                ++failed_;
                co_yield engine::NextFrame{};
            } else if (op->status == 200 && !Matches(name, op->body)) {
                Log::Error(name + ": the bytes do not match the manifest's digest; not written");
                ++failed_;
            } else if (op->status == 200) {
                // Only whole megabytes are added: the integer division turns a body of 2621440
                // bytes (2.5 MB) into 2.
                finishedMegabytes += static_cast<double>(static_cast<int64_t>(op->body.size() / 1048576));
                if (!writeFile(file, op->body)) {
                    ++failed_;
                } else {
                    Log::Info("写入:" + url + " 成功 -> " + file + " | len =[" + std::to_string(op->body.size()) + "]");
                    if (announce) {
                        // The bundle is opened from memory and dropped at once; the outcome
                        // changes neither the file nor the failure count.
                        if (auto bundle = engine::Bundle::LoadFromMemory(op->body, file)) bundle->Unload(true);
                    }
                }
            }
        }
        // Failed and refused names are counted too, so the number always reaches the total.
        ++done;
        if (announce) {
            Fire(GameEvents::Msg_DownloadProgress, {std::string("Downloading...")});
            Fire(GameEvents::Msg_DownloadProgress, {std::string("Downloading...")});
            co_yield engine::EndOfFrame{};
        }
    }
}

// Adds to totalSize without clearing it first, and leaves out names whose request fails.
// DownloadAll sets the sum back to 0 when it has names to fetch.
engine::Routine UpdateAssetManager::GetFileSize(std::vector<std::string> names) {
    for (const auto& name : names) {
        std::string url, file;
        if (!Locate(name, url, file)) continue;
        auto op = Http().Head(url);
        co_yield op;
        std::string failure = Failure(*op);
        if (failure.empty() && op->status != 200) failure = "HTTP status " + std::to_string(op->status);
        if (!failure.empty()) {
            Log::Error("Error While Getting Length: " + failure + ",path:" + url);
            continue;
        }
        // A negative length is raised to 0 before the cast; -1 as an unsigned 64-bit value would
        // add about 1.8e19 to the sum.
        totalSize += static_cast<uint64_t>(std::max<int64_t>(0, ExtensionString::ToLong(op->Header("Content-Length"))));
    }
}

engine::Routine UpdateAssetManager::streamingAssetfolderCopyToDownloadFolder() {
    Log::Info("初次运行,解压缩包数据到本地下载文件夹!");
    Fire(GameEvents::Msg_ShowLoadingContent, {std::string("Unpacknig Assets...")});
    Log::Info("存在:" + GameConfigs::GameResExportPath());
    const auto entries = PathUtils::GetCopyFilesPath();
    int count = 0;
    for (const auto& entry : entries) {
        // A line of the list is the path followed by its digest and size.
        const std::string source = entry.substr(0, entry.find('#'));
        Log::Info("copy asset:" + source);
        auto op = Http().Get(source);
        co_yield op;
        std::string failure = Failure(*op);
        if (failure.empty() && op->status != 200) failure = "HTTP status " + std::to_string(op->status);
        if (!failure.empty()) {
            Log::Error("req error:" + failure);
        } else {
            // The path below the export folder is kept, so the copy lands at the same relative
            // place in the download folder.
            const std::string target =
                PathUtils::ReplaceFirst(source, GameConfigs::GameResExportPath(), GameConfigs::LocalABRootPath());
            std::error_code ec;
            if (fs::exists(target, ec)) {
                fs::remove(target, ec);
            } else if (writeFile(target, op->body)) {
                Log::Info("->解压缩文件" + source + "到" + target + "成功");
            }
        }
        // Counts failed entries as well, so the displayed text ends at N/N.
        ++count;
        Fire(GameEvents::Msg_DownloadProgress, {"Unpacking Assets...(" + std::to_string(count) + "/" +
                                                    std::to_string(entries.size()) + ")"});
    }
}
