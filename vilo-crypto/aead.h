// Authenticated encryption: XChaCha20-Poly1305 and ChaCha20-Poly1305 (IETF).
//
// Both take a 32-byte key; XChaCha20-Poly1305 a 24-byte nonce, which is large
// enough to draw at random for every message, ChaCha20-Poly1305 the IETF
// 12-byte nonce. A sealed message is the ciphertext followed by the 16-byte
// tag. Opening checks the tag over the ciphertext and the associated data
// before anything is decrypted: any change to either, or the wrong key or
// nonce, gives `OpenFailed` and no plaintext.
#pragma once

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <vector>

namespace vilo::crypto {

inline constexpr std::size_t aead_key_size = 32;
inline constexpr std::size_t aead_tag_size = 16;
inline constexpr std::size_t xchacha20poly1305_nonce_size = 24;
inline constexpr std::size_t chacha20poly1305_nonce_size = 12;

// Fails only for a key or nonce of the wrong length (BadLength).
std::expected<std::vector<std::uint8_t>, CryptoError> xchacha20poly1305_seal(
    ByteView key, ByteView nonce, ByteView plaintext, ByteView associated_data = {});
// BadLength for a key or nonce of the wrong length, OpenFailed otherwise.
std::expected<std::vector<std::uint8_t>, CryptoError> xchacha20poly1305_open(
    ByteView key, ByteView nonce, ByteView sealed, ByteView associated_data = {});

std::expected<std::vector<std::uint8_t>, CryptoError> chacha20poly1305_seal(
    ByteView key, ByteView nonce, ByteView plaintext, ByteView associated_data = {});
std::expected<std::vector<std::uint8_t>, CryptoError> chacha20poly1305_open(
    ByteView key, ByteView nonce, ByteView sealed, ByteView associated_data = {});

}  // namespace vilo::crypto
