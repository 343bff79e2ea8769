#pragma once
// Compares the bundle manifest of the download folder with the asset server's and downloads
// the bundles that are new or changed, one at a time. Nothing starts it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ComponentSingleton.h"
#include "engine/assets/DependencyManifest.h"
#include "engine/core/Routine.h"

class UpdateAssetManager : public Brindle::ComponentSingleton<UpdateAssetManager> {
public:
    std::shared_ptr<engine::DependencyManifest> curManifest;
    std::shared_ptr<engine::DependencyManifest> onlineManifest;
    uint64_t totalSize = 0;

    void CheckAsset(std::function<void()> onComplete);
    std::vector<std::string> getDownloadFileName() const;
    // Writes beside the file and moves it into place.
    bool writeFile(const std::string& path, const std::string& bytes);

    engine::Routine progress(std::function<void()> onComplete);
    engine::Routine download();
    engine::Routine download(std::vector<std::string> names);
    engine::Routine GetFileSize(std::vector<std::string> names);
    engine::Routine streamingAssetfolderCopyToDownloadFolder();

private:
    // The bundle's address and its file in the download folder; false (logged) for a name
    // that would leave the folder.
    bool Locate(const std::string& name, std::string& url, std::string& file) const;
    // The downloaded bytes match the online manifest's digest of the bundle.
    bool Matches(const std::string& name, const std::string& bytes) const;
    engine::Routine DownloadAll(std::vector<std::string> names, bool announce);

    std::string onlineManifestBytes_;
    int failed_ = 0;  // bundles of the last download that were not written
};
