/*
 * Makes an EVP key and an X.509 certificate signed with it in the constructor, and gives them out
 * as PEM text, DER bytes, hexadecimal text or files. The two smart pointers own the OpenSSL
 * objects, and the certificate stays or becomes null when making the key or signing fails. Valid()
 * therefore has to hold before any output is asked for.
 */
#pragma once
// A key and a self-signed certificate for 127.0.0.1, made fresh for each run (so no private
// key is ever committed), for a local TLS server in tests.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class SelfSignedCertificate {
public:
    enum class KeyType { Rsa, Ec };

    explicit SelfSignedCertificate(KeyType type = KeyType::Ec) {
        key_.reset(type == KeyType::Rsa ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048))
                                        : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        if (!key_) return;
        cert_.reset(X509_new());
        X509* c = cert_.get();
        // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        // Valid from one day (86400 seconds) before now until one day after, which leaves room for
        // clocks that differ a little.
        X509_gmtime_adj(X509_getm_notBefore(c), -86400);
        X509_gmtime_adj(X509_getm_notAfter(c), 86400);
        X509_set_pubkey(c, key_.get());
        X509_NAME* name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate requires.
        X509_set_issuer_name(c, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, c, c, nullptr, nullptr, 0);
        // Clients that check an IP address look for it among the subject alternative names, so the
        // common name alone is not enough. X509_add_ext stores a copy, hence the free here.
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers all the fields set above; a change after
        // it would make the certificate fail verification.
        if (X509_sign(c, key_.get(), EVP_sha256()) == 0) cert_.reset();
    }

    bool Valid() const { return key_ && cert_; }

    std::string CertificatePem() const { return Pem([&](BIO* b) { return PEM_write_bio_X509(b, cert_.get()); }); }
    std::string KeyPem() const {
        return Pem([&](BIO* b) {
            return PEM_write_bio_PrivateKey(b, key_.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
    }
    std::string Der() const {
        unsigned char* out = nullptr;
        // Given a null pointer, OpenSSL allocates the buffer itself, and it must be released with
        // OPENSSL_free.
        int size = i2d_X509(cert_.get(), &out);
        if (size <= 0) return {};
        std::string der(reinterpret_cast<char*>(out), static_cast<size_t>(size));
        OPENSSL_free(out);
        return der;
    }
    // The public key's own bytes (as a certificate carries them, without the algorithm) as
    // upper-case hexadecimal text.
    std::string PublicKeyHex() const {
        unsigned char* out = nullptr;
        int size = i2d_PublicKey(key_.get(), &out);
        if (size <= 0) return {};
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (int i = 0; i < size; ++i) {
            // High half of the byte first: 0x4F gives "4" and then "F".
            hex += kDigits[out[i] >> 4];
            hex += kDigits[out[i] & 15];
        }
        OPENSSL_free(out);
        return hex;
    }

    // Writes "cert.pem" and "key.pem" into the folder.
    void WriteFiles(const std::filesystem::path& folder) const {
        Write(folder / "cert.pem", CertificatePem());
        Write(folder / "key.pem", KeyPem());
    }

private:
    // Runs the given writer on a memory BIO and returns the text, or an empty string when the
    // writer does not return 1.
    template <class F>
    static std::string Pem(F write) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio || write(bio.get()) != 1) return {};
        char* data = nullptr;
        long size = BIO_get_mem_data(bio.get(), &data);
        // The data still belongs to the BIO, so it is copied before the BIO is freed on return.
        return std::string(data, static_cast<size_t>(size));
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::unique_ptr<FILE, decltype(&fclose)> f(fopen(path.c_str(), "wb"), &fclose);
        if (f) fwrite(text.data(), 1, text.size(), f.get());
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert_{nullptr, &X509_free};
};

}  // namespace testsupport
