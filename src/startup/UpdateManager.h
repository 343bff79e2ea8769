#pragma once
// The asset updater: keeps the download folder current. At start-up it replaces downloaded
// files by the packed copies after an app update (unpacking), then downloads every file of the
// asset server's list that is new or changed, five at a time, recording each one in the local
// list as soon as it is whole; at a map switch it does the same for that map's level folder.
// Progress and the end are announced on the bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "startup/AssetData.h"

class UpdateManager : public Brindle::Utils::Singleton<UpdateManager> {
public:
    using AssetList = std::vector<AssetData>;

    static constexpr int downloadTogetherNum = 5;
    // The app's version; a new one makes the next start unpack. A build setting.
    static inline std::string AppVersion = "1.0.0";
    // A file download that receives no byte for this long fails and is tried again.
    static inline double DownloadStallSeconds = 30;
    // Waits before trying a failed file again: the first, doubling up to the longest.
    static constexpr double kFirstRetryWait = 1;
    static constexpr double kLongestRetryWait = 30;

    bool isExcelUpdate = false;
    float startTime = 0;
    float recordTime = 0;
    AssetList downloadAssets;
    float totalSizeInM = 0;
    int64_t downloadedSize = 0;
    int downloadSpeed = 0;
    int downloadedNum = 0;
    int downloadingNum = 0;
    std::optional<AssetList> localAssetDatas;  // empty while there is no local list file
    bool stopDownload = false;

    UpdateManager();
    ~UpdateManager();

    void UnpackAssets();
    void CheckAssets();
    // action: megabytes to download (> 0), 0 when nothing is to be downloaded, -1 when the
    // server list could not be fetched.
    void CheckLevelAssets(const std::string& curMap, std::function<void(float)> action);
    void StartDownload();
    void StopDownload() { stopDownload = true; }

    // Reads a list file into `list` (left empty when the file does not exist) and returns
    // its text.
    std::string GetLocalAssetInfo(const std::string& path, std::optional<AssetList>& list);
    engine::Routine GetAssetInfo(std::string url, std::function<void(std::optional<AssetList>)> action);
    void SetAssetInfo(const AssetData& asset);
    void WriteIntoTxt(const std::string& text);
    // Writes beside the file and moves it into place, so the file is whole or as it was.
    bool writeFile(const std::string& path, const std::string& bytes);

    // The entries of a list text, in order.
    static AssetList ParseAssetInfo(const std::string& text);
    // The list text as the local copy is written.
    static std::string AssetInfoText(const AssetList& list);
    // Whether a server path stays inside the folder it is joined to.
    static bool IsSafeShortPath(const std::string& shortPath);
    // root + "/" + path with exactly one slash between them.
    static std::string JoinPath(const std::string& root, const std::string& path);

private:
    void Download();
    engine::Routine Download(AssetData asset, int generation);
    engine::Routine Unpack(std::vector<std::string> entries);
    void StartRoutine(engine::Routine routine);
    void FinishUnpack();
    bool Current(int generation) const { return generation == generation_; }

    // Routines hold a weak copy and end once the updater is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    // Bumped by every new download set, so routines of an earlier set stop.
    int generation_ = 0;
};
