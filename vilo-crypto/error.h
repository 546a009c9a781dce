// CryptoError: what the cryptography wrappers report when an input is wrong.
//
// Only inputs that can be wrong at run time produce one: a key, nonce or seed of
// the wrong length, a ciphertext that fails its authentication, a point that
// gives no usable shared secret, Argon2 parameters the library refuses, or a
// password hash string that cannot be read. Every error carries a short
// English text meant for logs and for the callers that pass it on verbatim.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace vilo::crypto {

class CryptoError {
  public:
    enum class Kind : std::uint8_t {
        // A key, nonce, seed, salt or signature of the wrong size.
        BadLength,
        // An AEAD ciphertext that is too short or whose tag does not match.
        OpenFailed,
        // A public key or point that yields no usable result.
        BadKey,
        // Parameters or inputs the Argon2 library refused, or its failure.
        Argon2,
        // A password hash string that does not read as an Argon2 hash.
        BadHashString,
    };

    CryptoError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    // "what: N bytes, expected M"
    static CryptoError bad_length(const char* what, std::size_t got, std::size_t expected);

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

    friend bool operator==(const CryptoError&, const CryptoError&) = default;

  private:
    Kind kind_;
    std::string text_;
};

}  // namespace vilo::crypto
