/*
 * Keeps the download folder in step with the server through text lists that give the path, MD5 and
 * size of each file. A check compares the local list with the server's and fills downloadAssets;
 * StartDownload then fetches those files, several at a time, and records each one in the local
 * list once it is written. After a change of app version, unpacking first renews downloaded files
 * from the packed copies. A check has to come before StartDownload, which reads the set and total
 * size it leaves behind. Routines can outlast the manager, so after waiting they test life_, and
 * downloads also their generation, before they touch members.
 */
#include "startup/UpdateManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/MsgDispatcher.h"
#include "core/PathUtils.h"
#include "core/TaskletManager.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

constexpr char kAppVersionKey[] = "AppVersion";
constexpr double kBytesPerMegabyte = 1048576.0;

engine::HttpClient& Http() { return engine::Engine::Current()->Http(); }

float Now() { return static_cast<float>(engine::Time::TimeSinceLevelLoad()); }

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a finished request brought no usable answer; empty when it did.
std::string RequestFailure(const engine::HttpRequestOperation& op) {
    // The timeout is tested first so that the log names it even when the operation also carries an
    // error text. Any status other than 200 counts as a failure here.
    if (op.isTimeout) return op.error.empty() ? "timed out" : "timed out (" + op.error + ")";
    if (!op.error.empty()) return op.error;
    if (op.isNetworkError) return "network error";
    if (op.status != 200) return "HTTP status " + std::to_string(op.status);
    return "";
}

// The path below the folder, beginning with one "/", as the lists write it.
std::string BelowRoot(const std::string& path, const std::string& root) {
    // With the root "/a/b", the path "/a/b/ui/x" becomes "/ui/x". A path outside the root is kept
    // whole, and joining to an empty root leaves exactly one leading slash.
    std::string rest = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
    return UpdateManager::JoinPath("", rest);
}

void Fire(const char* msg, const std::vector<std::any>& args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

}  // namespace

UpdateManager::UpdateManager() = default;
UpdateManager::~UpdateManager() = default;

// ---- lists ----

UpdateManager::AssetList UpdateManager::ParseAssetInfo(const std::string& text) {
    // A line such as "/ui/a#0f#12" gives one entry of size 12. Lines without exactly three fields
    // are dropped silently.
    AssetList list;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line, '\n');) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // The last field has no '#' behind it, so it is stored before the loop ends. Empty fields
        // are kept: "/a##5" still has three.
        while (true) {
            size_t hash = line.find('#', start);
            fields.push_back(line.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
            if (hash == std::string::npos) break;
            start = hash + 1;
        }
        if (fields.size() != 3) continue;
        list.push_back({fields[0], fields[1], ExtensionString::ToLong(fields[2])});
    }
    return list;
}

// The inverse of ParseAssetInfo. Paths that came from a parsed list contain no '#', so they read
// back unchanged.
std::string UpdateManager::AssetInfoText(const AssetList& list) {
    std::string text;
    for (const auto& a : list) text += a.shortPath + "#" + a.md5 + "#" + std::to_string(a.size) + "\n";
    return text;
}

// Accepts "/ui/a" and refuses "ui/a", "/ui//a", "/ui/" and "/../a". Callers join the path to the
// download folder, so no part of it may climb out.
bool UpdateManager::IsSafeShortPath(const std::string& shortPath) {
    if (shortPath.size() < 2 || shortPath[0] != '/') return false;
    // The length is given explicitly because a plain C string would end at the zero byte and only
    // the backslash would be searched for.
    if (shortPath.find_first_of(std::string_view("\\\0", 2)) != std::string::npos) return false;
    std::string_view rest(shortPath);
    rest.remove_prefix(1);
    while (true) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        // The last part has been tested by now, so a trailing slash, which leaves an empty part,
        // was already refused.
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

// Slashes at the seam are reduced to one: "root//" and "/a" give "root/a", and an empty root gives
// "/a".
std::string UpdateManager::JoinPath(const std::string& root, const std::string& path) {
    std::string_view r(root), p(path);
    while (!r.empty() && r.back() == '/') r.remove_suffix(1);
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    return std::string(r) + "/" + std::string(p);
}

std::string UpdateManager::GetLocalAssetInfo(const std::string& path, std::optional<AssetList>& list) {
    list.reset();
    std::error_code ec;
    // A missing file leaves the optional without a value, while an existing but empty or
    // unreadable one gives an empty list. Either way the checks treat the server's files as not
    // yet held.
    if (!fs::exists(path, ec)) return "";
    list.emplace();
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    if (!in && !in.eof()) {
        Log::Error("FileRead: cannot read " + path);
    }
    *list = ParseAssetInfo(text);
    return text;
}

engine::Routine UpdateManager::GetAssetInfo(std::string url, std::function<void(std::optional<AssetList>)> action) {
    std::weak_ptr<int> life = life_;
    auto op = Http().Get(url, 10);
    co_yield op;
    // The callbacks passed in capture the manager, which may have been destroyed during the
    // request; calling them then would use a dead object.
    if (life.expired()) co_return;
    std::string failure = RequestFailure(*op);
    if (!failure.empty()) {
        Log::Error(failure + ":" + url);
        // No value means that no list arrived, which the callers treat differently from a list
        // without entries.
        if (action) action(std::nullopt);
        co_return;
    }
    if (action) action(ParseAssetInfo(op->body));
}

// A known path takes only the new digest and keeps its recorded size, so Unpack can pass a size of
// 0 for it; an unknown path is appended as given.
void UpdateManager::SetAssetInfo(const AssetData& asset) {
    if (!localAssetDatas) localAssetDatas.emplace();
    auto it = std::find_if(localAssetDatas->begin(), localAssetDatas->end(),
                           [&](const AssetData& a) { return a.shortPath == asset.shortPath; });
    if (it != localAssetDatas->end())
        it->md5 = asset.md5;
    else
        localAssetDatas->push_back(asset);
    // The whole list is rewritten after each file, so files finished before an interruption stay
    // recorded.
    WriteIntoTxt(AssetInfoText(*localAssetDatas));
}

void UpdateManager::WriteIntoTxt(const std::string& text) {
    // The list ends with an empty line; it is replaced whole, never left half written.
    writeFile(GameConfigs::LocalAssetInfoPath(), text + "\n");
}

bool UpdateManager::writeFile(const std::string& path, const std::string& bytes) {
    PathUtils::CreateFolderByFilePath(path);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and the old file remains in place until the new one is complete.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they are flushed, so the stream is closed first and
        // tested afterwards.
        out.close();
        if (!out) {
            Log::Error("cannot write " + temp);
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is logged before the removal below, which overwrites ec.
        Log::Error("cannot write " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The routines run on the TaskletManager and not on this object, which is why they check life_
// themselves.
void UpdateManager::StartRoutine(engine::Routine routine) { TaskletManager::Instance().StartRoutine(std::move(routine)); }

// ---- unpacking ----

void UpdateManager::UnpackAssets() {
    // Without a stored version there is no earlier install to renew, so the version is recorded
    // and the finish announced at once. An equal version does the same without writing; only a
    // different one starts the routine, which announces the finish later.
    if (!engine::Prefs::HasKey(kAppVersionKey)) {
        engine::Prefs::SetString(kAppVersionKey, AppVersion);
        Fire(GameEvents::msg_UnpackFinish);
        return;
    }
    if (engine::Prefs::GetString(kAppVersionKey) == AppVersion) {
        Fire(GameEvents::msg_UnpackFinish);
        return;
    }
    StartRoutine(Unpack(PathUtils::GetCopyFilesPath()));
}

void UpdateManager::FinishUnpack() {
    // Stored only at the end, so an unpacking that is cut off runs again at the next start.
    engine::Prefs::SetString(kAppVersionKey, AppVersion);
    Fire(GameEvents::msg_UnpackFinish);
}

engine::Routine UpdateManager::Unpack(std::vector<std::string> entries) {
    std::weak_ptr<int> life = life_;
    Log::Info("初次运行,解压缩包数据到本地下载文件夹!");
    Fire(GameEvents::Msg_ShowUnpackTips);
    // What was downloaded before stays recorded: only the unpacked files take new digests.
    GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), localAssetDatas);

    // Two roots are in play: the target is made by swapping the export path for the download
    // folder, while the path in the list is what follows this root.
    const std::string packedRoot = GameConfigs::StreamingAssetABRootPath();
    struct Entry {
        std::string source, target, line;
    };
    std::vector<Entry> kept;
    for (const auto& line : entries) {
        std::string source = line.substr(0, line.find('#'));
        std::string target = PathUtils::ReplaceFirst(source, GameConfigs::GameResExportPath(), GameConfigs::LocalABRootPath());
        // Only files that were downloaded are replaced. The packed copy replaces the file in one
        // step once it has been read, so a failed copy leaves the downloaded file and its
        // recorded digest as they were, never a list entry for a file that is gone.
        std::error_code ec;
        if (!fs::exists(target, ec)) continue;
        kept.push_back({source, target, line});
    }
    // The loop below finishes on its last entry, so with no entries the finish has to be announced
    // here or it would never come.
    if (kept.empty()) {
        FinishUnpack();
        co_return;
    }
    const std::string label =
        LocalizationManager::Instance().LanguageName() == LocalizationManager::LANGUAGE_CHINESE ? "解压资源..."
                                                                                                : "Unpacking Assets...";
    int done = 0;
    const int total = static_cast<int>(kept.size());
    for (const auto& e : kept) {
        auto op = Http().Get(e.source);
        co_yield op;
        if (life.expired()) co_return;
        std::string failure = RequestFailure(*op);
        if (!failure.empty()) {
            Log::Error("req error:" + failure + "," + e.source);
        } else if (writeFile(e.target, op->body)) {
            // Only the digest is taken from the entry. Without three fields the file is replaced
            // but its record stays as it was.
            auto fields = ExtensionString::ToStrArray2(e.line, '#');
            if (fields.size() == 3)
                SetAssetInfo({BelowRoot(e.source, packedRoot), fields[1], 0});
        }
        // Failed copies count as well, so the last entry always reaches the total and FinishUnpack
        // runs exactly once.
        ++done;
        Fire(GameEvents::Msg_DownloadProgress,
             {label + "(" + std::to_string(done) + "/" + std::to_string(total) + ")"});
        if (done == total) FinishUnpack();
    }
}

// ---- checks ----

void UpdateManager::CheckAssets() {
    // Loaded before the request starts because the answer below is compared with it.
    GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), localAssetDatas);
    auto answered = [this](std::optional<AssetList> server) {
        Fire(GameEvents::Msg_CheckUpdateFinish);
        // Without the server's list the download stage is reported as finished, so startup can go
        // on with the files already there.
        if (!server) {
            Fire(GameEvents::Msg_DownloadFinish);
            return;
        }
        downloadAssets.clear();
        const std::string& mapId = GlobalDataManater::Instance().CurMapId();
        const int m = ExtensionString::ToInt(mapId);
        Log::Info("curMapId:" + std::to_string(m) + "," + std::to_string(server->size()));
        // The closing slash keeps similar numbers apart: "level1/" does not occur in "/level12/a".
        const std::string ownLevel = "level" + std::to_string(m) + "/";
        int64_t total = 0;
        for (const auto& entry : *server) {
            if (!IsSafeShortPath(entry.shortPath)) {
                Log::Error("asset list: skipped the unsafe path '" + entry.shortPath + "'");
                continue;
            }
            // Files outside the levels are checked for every map, level files only for the current
            // one: on map 3, "/ui/b" and "/level3/a" are compared and "/level4/c" is skipped.
            if (entry.shortPath.find("level") != std::string::npos &&
                entry.shortPath.find(ownLevel) == std::string::npos)
                continue;
            const AssetData* local = nullptr;
            if (localAssetDatas) {
                for (const auto& a : *localAssetDatas)
                    if (a.shortPath == entry.shortPath) {
                        local = &a;
                        break;
                    }
            } else {
                Log::Info("no local asset list: " + entry.shortPath);
            }
            if (local && local->Equal(entry)) continue;
            // Set only for a table file that the local list already records and that has changed;
            // one new to the list does not count. The flag travels with the finish event of the
            // download.
            if (local && entry.shortPath.find("excel") != std::string::npos) isExcelUpdate = true;
            // Inserting at the front reverses the server's order: a, b, c are downloaded as c, b,
            // a.
            downloadAssets.insert(downloadAssets.begin(), entry);
            total += entry.size;
        }
        if (downloadAssets.empty()) {
            Fire(GameEvents::Msg_DownloadFinish);
            return;
        }
        totalSizeInM = static_cast<float>(static_cast<double>(total) / kBytesPerMegabyte);
        startTime = Now();
        Log::Info("download:" + std::to_string(downloadAssets.size()));
        // Only the size is announced here; nothing is fetched until StartDownload is called.
        Fire(GameEvents::Msg_ShowDownloadSize, {static_cast<double>(totalSizeInM)});
    };
    StartRoutine(GetAssetInfo(GameConfigs::ServerAssetInfoPath(), answered));
}

// action receives -1 when the check could not be made, 0 when the level is current, and otherwise
// the megabytes to fetch. In the first two cases the finish event is fired before it.
void UpdateManager::CheckLevelAssets(const std::string& curMap, std::function<void(float)> action) {
    // The id goes into the path search as text, so an empty one or one with other characters is
    // refused before the request.
    if (!AllDigits(curMap)) {
        Log::Error("level check: the map id '" + curMap + "' is not a number");
        Fire(GameEvents::Msg_DownloadFinish);
        if (action) action(-1);
        return;
    }
    GetLocalAssetInfo(GameConfigs::LocalAssetInfoPath(), localAssetDatas);
    // The map id and the callback are captured by copy because the caller's references may be gone
    // when the answer arrives.
    auto answered = [this, curMap, action](std::optional<AssetList> server) {
        if (!server) {
            Fire(GameEvents::Msg_DownloadFinish);
            if (action) action(-1);
            return;
        }
        downloadAssets.clear();
        Log::Info("curMapId:" + curMap);
        const std::string level = "level" + curMap + "/";
        int64_t total = 0;
        for (const auto& entry : *server) {
            // Tested before the path check, so bad paths of other levels are passed over without a
            // log entry.
            if (entry.shortPath.find(level) == std::string::npos) continue;
            if (!IsSafeShortPath(entry.shortPath)) {
                Log::Error("asset list: skipped the unsafe path '" + entry.shortPath + "'");
                continue;
            }
            bool current = false;
            if (localAssetDatas)
                for (const auto& a : *localAssetDatas)
                    if (a.shortPath == entry.shortPath) {
                        current = a.Equal(entry);
                        break;
                    }
            if (current) continue;
            downloadAssets.push_back(entry);
            total += entry.size;
        }
        if (!downloadAssets.empty()) {
            totalSizeInM = static_cast<float>(static_cast<double>(total) / kBytesPerMegabyte);
            if (action) action(totalSizeInM);
        } else {
            Fire(GameEvents::Msg_DownloadFinish);
            if (action) action(0);
        }
    };
    StartRoutine(GetAssetInfo(GameConfigs::ServerAssetInfoPath(), answered));
}

// ---- downloads ----

void UpdateManager::StartDownload() {
    ++generation_;  // routines of an earlier set stop at their next step
    stopDownload = false;
    recordTime = 0;
    downloadedSize = 0;
    downloadSpeed = 0;
    // Download() takes the sum of the two counters as the index of the next file, so both must
    // start at 0 for a new set.
    downloadedNum = 0;
    downloadingNum = 0;
    // Restarted here so that the time between the check and this call does not lower the reported
    // speed.
    startTime = Now();
    Download();
}

void UpdateManager::Download() {
    if (stopDownload) return;
    const int count = static_cast<int>(downloadAssets.size());
    // Files start in list order, so finished plus running is the index of the next one: with 2
    // finished and 3 running it is 5. Each finished file calls this again to fill its slot.
    for (int i = downloadedNum + downloadingNum; i < count && downloadingNum < downloadTogetherNum; ++i) {
        ++downloadingNum;
        StartRoutine(Download(downloadAssets[i], generation_));
    }
}

// The asset is held by value because a new check may clear downloadAssets while this routine
// waits.
engine::Routine UpdateManager::Download(AssetData asset, int generation) {
    std::weak_ptr<int> life = life_;
    const std::string tips =
        LocalizationManager::Instance().GetExcelValue("UILanguage", "name", UiTextKeys::DownloadTips);
    const std::string url = JoinPath(GameConfigs::ResServerUrl() + "/" + GameConfigs::CurPlatformName(), asset.shortPath);
    const std::string target = JoinPath(GameConfigs::LocalABRootPath(), asset.shortPath);
    int failures = 0;
    // There is no limit on attempts: the loop ends with success, a stop, a newer generation or the
    // end of the manager.
    while (true) {
        engine::HttpRequest request;
        request.url = url;
        request.headers = {{"Cache-Control", "no-cache"}, {"Accept", "*/*"}};
        request.stallSeconds = DownloadStallSeconds;
        // The body is held until it is checked; more bytes than listed cannot be the file.
        request.maxBodyBytes = static_cast<size_t>(std::max<int64_t>(asset.size, 0));
        auto op = Http().Send(std::move(request));
        while (!op->IsDone()) {
            const int64_t received = downloadedSize + static_cast<int64_t>(op->BytesReceived());
            const float now = Now();
            const float t = now - startTime;
            // No time has passed on the first frame, and the division below would have a zero
            // divisor.
            if (t <= 0) {
                downloadSpeed = 0;
            } else if (now - recordTime >= 1) {
                // recordTime is shared by the parallel routines, so the speed is renewed about
                // once a second in total. It is the average since startTime: 2048000 bytes after 4
                // seconds give 2000 / 4 = 500 KB/s.
                recordTime = now;
                downloadSpeed = static_cast<int>(static_cast<float>(received) / 1024.f / t);
            }
            Fire(GameEvents::Msg_DownloadProgress,
                 {tips, static_cast<double>(static_cast<float>(static_cast<double>(received) / kBytesPerMegabyte)),
                  static_cast<double>(totalSizeInM), downloadSpeed});
            if (stopDownload) co_return;
            co_yield engine::NextFrame{};
            // life must be tested first, since Current reads the manager, which may be gone after
            // the frame.
            if (life.expired() || !Current(generation)) co_return;
        }
        if (stopDownload) co_return;

        // The tests run from cheap to costly, each only if the earlier ones passed: request, size,
        // digest. Writing comes last, so a body that fails them leaves the file on disk untouched.
        std::string failure = RequestFailure(*op);
        if (failure.empty() && static_cast<int64_t>(op->body.size()) != asset.size)
            failure = "received " + std::to_string(op->body.size()) + " bytes, the list gives " +
                      std::to_string(asset.size);
        if (failure.empty() && engine::AsciiLower(engine::ContentPacker::Md5Hex(op->body)) != engine::AsciiLower(asset.md5))
            failure = "the bytes do not match the listed MD5";
        if (failure.empty() && !writeFile(target, op->body)) failure = "cannot write " + target;
        if (!failure.empty()) {
            ++failures;
            // The wait doubles with each failure, 1, 2, 4 times the first one, up to the longest
            // allowed. The exponent stops at 10, so the factor never exceeds 1024 however long the
            // retries go on.
            const double wait = std::min(kLongestRetryWait, kFirstRetryWait * std::pow(2.0, std::min(failures - 1, 10)));
            Log::Error(asset.shortPath + ":" + failure + " (attempt " + std::to_string(failures) + ", again in " +
                       std::to_string(static_cast<int>(wait)) + " s)");
            // The file keeps its place in downloadingNum while it waits, so Download() neither
            // starts it a second time nor gives its slot away.
            co_yield engine::WaitRealSeconds{wait};
            if (life.expired() || !Current(generation) || stopDownload) co_return;
            continue;
        }

        // Both counters change without a wait in between, so their sum, the next index, stays the
        // same: 2 + 3 becomes 3 + 2.
        ++downloadedNum;
        --downloadingNum;
        downloadedSize += static_cast<int64_t>(op->body.size());
        // Recorded only once the file is in place; an interruption before this fetches it again
        // and cannot leave a record without its file.
        SetAssetInfo(asset);
        // Failed files are retried and not counted, so the totals meet only when the whole set has
        // been written.
        if (downloadedNum == static_cast<int>(downloadAssets.size()))
            Fire(GameEvents::Msg_DownloadFinish, {isExcelUpdate});
        else
            Download();
        co_return;
    }
}
