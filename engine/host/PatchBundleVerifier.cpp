/*
 * Accepts a bundle only when its Ed25519 signature verifies under one configured public key. The
 * constructor just obtains the key text or notes why it could not; Verify() reports that problem,
 * parses the key anew on each call and runs the OpenSSL check. Rejections go through Refuse(), so
 * the caller gets false and one log line.
 */
#include "engine/host/PatchBundleVerifier.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kSignatureSize = 64;
// A PEM public key is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxKeySize = 64 * 1024;

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool Refuse(const std::string& reason) {
    // Leave no failure behind in OpenSSL's per-thread queue for the next user to trip on.
    ERR_clear_error();
    Log::Warning("patch bundle refused: " + reason);
    return false;
}

}  // namespace

// A bad key setting does not fail construction; keyProblem_ keeps the reason and makes each later
// Verify() refuse.
PatchBundleVerifier::PatchBundleVerifier(const std::string& publicKey) {
    if (publicKey.empty()) {
        keyProblem_ = "no verifying key is set";
        return;
    }
    if (publicKey.find("-----BEGIN") != std::string::npos) {
        pem_ = publicKey;
        return;
    }
    std::ifstream file(publicKey, std::ios::binary);
    if (!file) {
        keyProblem_ = "verifying key file cannot be read: " + publicKey;
        return;
    }
    pem_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        pem_.clear();
        keyProblem_ = "verifying key file cannot be read: " + publicKey;
    }
}

bool PatchBundleVerifier::Verify(std::string_view bundle, std::string_view signature) const {
    if (!keyProblem_.empty()) return Refuse(keyProblem_);
    if (signature.empty()) return Refuse("unsigned bundle");
    if (signature.size() != kSignatureSize)
        return Refuse("malformed signature (" + std::to_string(signature.size()) + " bytes, " +
                      std::to_string(kSignatureSize) + " expected)");
    if (bundle.empty()) return Refuse("empty bundle");
    // An empty key file reaches this point with no keyProblem_ set. The upper bound also keeps the
    // cast to int below in range.
    if (pem_.empty() || pem_.size() > kMaxKeySize) return Refuse("verifying key unreadable");

    // The memory BIO reads pem_ in place without copying, so pem_ must outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem_.data(), static_cast<int>(pem_.size())));
    if (!bio) return Refuse("verifying key unreadable");
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key) return Refuse("verifying key unreadable");
    // PEM_read_bio_PUBKEY accepts other key types such as RSA, so the type is checked separately.
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return Refuse("verifying key is not an Ed25519 key");

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 hashes internally, so no digest is named and the bundle is verified in one go.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Refuse("verifier could not start");
    int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                              signature.size(), reinterpret_cast<const unsigned char*>(bundle.data()),
                              bundle.size());
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value on error, so a
    // plain truth test would accept errors.
    if (ok != 1) return Refuse("signature does not match the bundle");
    Log::Info("patch bundle accepted (" + std::to_string(bundle.size()) + " bytes)");
    return true;
}

}  // namespace engine
