/*
 * Makes an OpenSSL key pair in memory, gives out its public half as PEM and signs messages with
 * its private half. A key that could not be generated stays empty, so a caller checks Valid before
 * asking for the PEM or a signature. Both of those report an OpenSSL failure as an empty string.
 */
#pragma once
// A key pair made fresh for each run (so no private key is ever committed), to sign what a
// test needs signed.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

namespace testsupport {

class SigningKey {
public:
    static SigningKey Generate(const char* type, const char* curve = nullptr) {
        SigningKey k;
        // The curve goes in as the extra argument that "EC" needs; a type such as "ED25519" takes
        // none.
        k.pkey_.reset(curve ? EVP_PKEY_Q_keygen(nullptr, nullptr, type, curve)
                            : EVP_PKEY_Q_keygen(nullptr, nullptr, type));
        return k;
    }
    bool Valid() const { return pkey_ != nullptr; }

    std::string PublicPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio || PEM_write_bio_PUBKEY(bio.get(), pkey_.get()) != 1) return {};
        char* data = nullptr;
        // The pointer is into the BIO's own buffer, so the bytes are copied before the BIO is
        // freed.
        long size = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<size_t>(size));
    }

    std::string Sign(const std::string& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        size_t size = 0;
        // With no digest named, OpenSSL uses the key type's default; Ed25519 accepts nothing else.
        if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey_.get()) != 1) return {};
        auto data = reinterpret_cast<const unsigned char*>(message.data());
        // A null buffer asks for the largest size the signature can have.
        if (EVP_DigestSign(ctx.get(), nullptr, &size, data, message.size()) != 1) return {};
        std::string sig(size, '\0');
        if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size, data,
                           message.size()) != 1)
            return {};
        // An ECDSA signature can come out shorter than that size, so the unused tail is cut.
        sig.resize(size);
        return sig;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey_{nullptr, &EVP_PKEY_free};
};

}  // namespace testsupport
