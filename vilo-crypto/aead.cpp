// The two AEADs over libsodium's crypto_aead_*_ietf functions.

#include "vilo-crypto/aead.h"

#include "vilo-crypto/sodium_init.h"

#include <sodium.h>

namespace vilo::crypto {

namespace {

using SealFn = int (*)(unsigned char*, unsigned long long*, const unsigned char*,
                       unsigned long long, const unsigned char*, unsigned long long,
                       const unsigned char*, const unsigned char*, const unsigned char*);
using OpenFn = int (*)(unsigned char*, unsigned long long*, unsigned char*, const unsigned char*,
                       unsigned long long, const unsigned char*, unsigned long long,
                       const unsigned char*, const unsigned char*);

struct Cipher {
    const char* name;
    std::size_t nonce_size;
    std::size_t max_message;
    SealFn seal;
    OpenFn open;
};

const Cipher xchacha{"xchacha20poly1305", xchacha20poly1305_nonce_size,
                     crypto_aead_xchacha20poly1305_ietf_MESSAGEBYTES_MAX,
                     &crypto_aead_xchacha20poly1305_ietf_encrypt,
                     &crypto_aead_xchacha20poly1305_ietf_decrypt};

const Cipher chacha{"chacha20poly1305", chacha20poly1305_nonce_size,
                    crypto_aead_chacha20poly1305_ietf_MESSAGEBYTES_MAX,
                    &crypto_aead_chacha20poly1305_ietf_encrypt,
                    &crypto_aead_chacha20poly1305_ietf_decrypt};

std::expected<void, CryptoError> check_sizes(const Cipher& cipher, ByteView key, ByteView nonce) {
    if (key.size() != aead_key_size) {
        return std::unexpected(CryptoError::bad_length((std::string(cipher.name) + " key").c_str(),
                                                       key.size(), aead_key_size));
    }
    if (nonce.size() != cipher.nonce_size) {
        return std::unexpected(CryptoError::bad_length(
            (std::string(cipher.name) + " nonce").c_str(), nonce.size(), cipher.nonce_size));
    }
    return {};
}

std::expected<std::vector<std::uint8_t>, CryptoError> seal(const Cipher& cipher, ByteView key,
                                                           ByteView nonce, ByteView plaintext,
                                                           ByteView associated_data) {
    if (auto sizes = check_sizes(cipher, key, nonce); !sizes) {
        return std::unexpected(sizes.error());
    }
    if (plaintext.size() > cipher.max_message) {
        return std::unexpected(CryptoError(CryptoError::Kind::BadLength,
                                           std::string(cipher.name) + ": message too long"));
    }
    detail::ensure_sodium();
    std::vector<std::uint8_t> sealed(plaintext.size() + aead_tag_size);
    unsigned long long sealed_size = 0;
    cipher.seal(sealed.data(), &sealed_size, plaintext.data(), plaintext.size(),
                associated_data.data(), associated_data.size(), nullptr, nonce.data(), key.data());
    sealed.resize(sealed_size);
    return sealed;
}

std::expected<std::vector<std::uint8_t>, CryptoError> open(const Cipher& cipher, ByteView key,
                                                           ByteView nonce, ByteView sealed,
                                                           ByteView associated_data) {
    if (auto sizes = check_sizes(cipher, key, nonce); !sizes) {
        return std::unexpected(sizes.error());
    }
    auto failed = [&] {
        return std::unexpected(
            CryptoError(CryptoError::Kind::OpenFailed, std::string(cipher.name) + ": open failed"));
    };
    if (sealed.size() < aead_tag_size) {
        return failed();
    }
    detail::ensure_sodium();
    std::vector<std::uint8_t> plaintext(sealed.size() - aead_tag_size);
    unsigned long long plaintext_size = 0;
    if (cipher.open(plaintext.data(), &plaintext_size, nullptr, sealed.data(), sealed.size(),
                    associated_data.data(), associated_data.size(), nonce.data(),
                    key.data()) != 0) {
        return failed();
    }
    plaintext.resize(plaintext_size);
    return plaintext;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, CryptoError> xchacha20poly1305_seal(
    ByteView key, ByteView nonce, ByteView plaintext, ByteView associated_data) {
    return seal(xchacha, key, nonce, plaintext, associated_data);
}

std::expected<std::vector<std::uint8_t>, CryptoError> xchacha20poly1305_open(
    ByteView key, ByteView nonce, ByteView sealed, ByteView associated_data) {
    return open(xchacha, key, nonce, sealed, associated_data);
}

std::expected<std::vector<std::uint8_t>, CryptoError> chacha20poly1305_seal(
    ByteView key, ByteView nonce, ByteView plaintext, ByteView associated_data) {
    return seal(chacha, key, nonce, plaintext, associated_data);
}

std::expected<std::vector<std::uint8_t>, CryptoError> chacha20poly1305_open(
    ByteView key, ByteView nonce, ByteView sealed, ByteView associated_data) {
    return open(chacha, key, nonce, sealed, associated_data);
}

}  // namespace vilo::crypto
