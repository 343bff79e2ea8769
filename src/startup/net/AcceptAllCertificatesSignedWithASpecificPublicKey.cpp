/*
 * Compares the public key inside a presented certificate with the pinned text. Both
 * ValidateCertificate and the function returned by Check end in Matches, which extracts the key as
 * hexadecimal and refuses on any failure. The first reads PUB_KEY at each call, the second keeps a
 * copy.
 */
#include "startup/net/AcceptAllCertificatesSignedWithASpecificPublicKey.h"

#include <openssl/x509.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace {

struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};

// The public key of the certificate as lower-case hexadecimal text (the key bytes, without
// the algorithm wrapped around them); empty when the bytes are no certificate.
std::string PublicKeyHex(std::string_view der) {
    auto* in = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_X509 moves the pointer it is given past what it parsed, hence the separate variable.
    std::unique_ptr<X509, X509Deleter> cert(d2i_X509(nullptr, &in, static_cast<long>(der.size())));
    if (!cert) return "";
    // The bit string belongs to the certificate, so it is read while cert is alive and not freed
    // here.
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(cert.get());
    if (!key) return "";
    static constexpr char kDigits[] = "0123456789abcdef";
    const unsigned char* bytes = ASN1_STRING_get0_data(key);
    std::string hex;
    for (int i = 0; i < ASN1_STRING_length(key); ++i) {
        // High half first: the byte 0x3A becomes "3a".
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

bool Matches(std::string_view der, const std::string& pinned) {
    std::string key = PublicKeyHex(der);
    // Must come before the comparison: with an empty pin, unreadable bytes would otherwise give
    // two equal empty strings and be accepted.
    if (key.empty()) {
        engine::Log::Warning("certificate refused: not a readable X.509 certificate");
        return false;
    }
    // Only the pin needs lowering, as PublicKeyHex writes lower case already.
    if (key != engine::AsciiLower(pinned)) {
        engine::Log::Warning("certificate refused: its public key is not the pinned one");
        return false;
    }
    return true;
}

}  // namespace

bool AcceptAllCertificatesSignedWithASpecificPublicKey::ValidateCertificate(std::string_view certificateData) const {
    return Matches(certificateData, PUB_KEY);
}

engine::HttpCertificateCheck AcceptAllCertificatesSignedWithASpecificPublicKey::Check() const {
    return [pinned = PUB_KEY](std::string_view der) { return Matches(der, pinned); };
}
