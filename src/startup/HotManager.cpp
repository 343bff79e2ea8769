/*
 * Opens the patch bundle through the asset manager, reads its file and the detached signature from
 * disk and logs the sizes of the two texts inside once the signature holds. A missing bundle or a
 * refused signature ends the start early with verified_ still false, and the game goes on with its
 * own code.
 */
#include "startup/HotManager.h"

#include <fstream>
#include <sstream>

#include "core/GameConfigs.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/host/PatchBundleVerifier.h"
#include "startup/assets/AssetManager.h"

namespace {

// An empty file counts as read and gives an empty text; false means that the file could not be
// opened or that reading it failed.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

void HotManager::Init() {
    if (!started_) InitHotModule();
}

void HotManager::InitHotModule() {
    // Set before any check, so a start that fails is not tried again by Init; a direct call of
    // InitHotModule does run again.
    started_ = true;
    verified_ = false;
    auto& assets = Brindle::Asset::AssetManager::Instance();
    const std::string path = GameConfigs::GetDllAssertBoundlePath("dll");
    auto bundle = assets.LoadBundle<engine::Bundle>(path);
    if (!bundle) {
        engine::Log::Info("HotManager: no patch bundle, the game runs as shipped");
        return;
    }
    // The signature lies beside the bundle file: 64 raw bytes over the whole file.
    std::string bytes, signature;
    if (!ReadAll(bundle->Path(), bytes) || !ReadAll(bundle->Path() + ".sig", signature) ||
        !engine::PatchBundleVerifier(PatchPublicKey).Verify(bytes, signature)) {
        engine::Log::Warning("HotManager: the patch bundle is not signed with the patch key, the game runs as shipped");
        assets.UnloadBundle(path);
        return;
    }
    // Reached only past both early returns, so Verified() never reports a refused bundle.
    verified_ = true;
    auto dll = bundle->LoadAsset<engine::TextAsset>("DyncDll");
    engine::Log::Info("dll");
    auto pdb = bundle->LoadAsset<engine::TextAsset>("PyncDll");
    engine::Log::Info("pdb");
    engine::Log::Info("MemoryStream=" + std::to_string(dll ? dll->Bytes().size() : 0) + " bytes&MemoryStreamp=" +
                      std::to_string(pdb ? pdb->Bytes().size() : 0) + " bytes");
    // No interpreter exists for the patch's code: no type is loaded, no slot is filled and no
    // entry point is called.
    engine::Log::Info("HotManager: patch checked; downloaded code is not run here");
}
