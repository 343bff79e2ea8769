#pragma once
// A certificate check for web requests that pins one public key: a server is accepted
// exactly when the certificate it presents carries that key, whoever signed it. Nothing in
// the game attaches it to a request yet.
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"

class AcceptAllCertificatesSignedWithASpecificPublicKey {
public:
    // The pinned key: the certificate's public key bytes as hexadecimal text, in either
    // letter case. Empty refuses every certificate. A deployment setting.
    static inline std::string PUB_KEY;

    // certificateData: a DER X.509 certificate.
    bool ValidateCertificate(std::string_view certificateData) const;

    // The check to set on a request (HttpRequest::certificateCheck); it pins the key in
    // force now, so a later change of the setting does not reach a request already sent.
    engine::HttpCertificateCheck Check() const;
};
