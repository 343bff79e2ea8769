#pragma once
// Checks a downloaded patch bundle against its detached Ed25519 signature (64 raw bytes,
// made over the whole bundle) before anything may use it.
// An accepted bundle is still never run: there is no interpreter for downloaded code here.
#include <string>
#include <string_view>

namespace engine {

class PatchBundleVerifier {
public:
    // The setting: the PEM text of an Ed25519 public key, or the path of a file holding it.
    // Empty: every bundle is refused.
    explicit PatchBundleVerifier(const std::string& publicKey);

    // True when the signature verifies; otherwise false and a log line naming the reason.
    bool Verify(std::string_view bundle, std::string_view signature) const;

private:
    std::string pem_;
    std::string keyProblem_;
};

}  // namespace engine
