#pragma once
// Starts the patch layer once per process: loads the patch bundle "dll", checks it against its
// detached signature and hands what it holds to the patch layer. There is no interpreter for
// downloaded code here, so an accepted patch is logged and never run: every game method keeps
// its own code.
#include <string>

#include "core/Singleton.h"

class HotManager : public Brindle::Utils::Singleton<HotManager> {
public:
    // The Ed25519 public key (PEM text or a file holding it) that patch bundles must be signed
    // with; empty refuses every bundle. A deployment setting.
    static inline std::string PatchPublicKey;

    void Init();
    void InitHotModule();

    bool Started() const { return started_; }
    // Whether the last start found a bundle that passed its signature check.
    bool Verified() const { return verified_; }

private:
    bool started_ = false;
    bool verified_ = false;
};
