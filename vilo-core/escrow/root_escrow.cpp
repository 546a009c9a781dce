// Sealing and opening root-secret escrows.

#include "vilo-core/escrow/root_escrow.h"

#include <algorithm>

#include "vilo-crypto/aead.h"
#include "vilo-crypto/argon2id.h"
#include "vilo-crypto/random.h"
#include "vilo-types/try.h"

namespace vilo::core::escrow {
namespace {

// Wipes a plaintext buffer the cipher handed back, whatever happens to it.
struct WipeOnExit {
    std::vector<std::uint8_t>& bytes;
    ~WipeOnExit() { crypto::wipe(bytes); }
};

}  // namespace

std::expected<DerivedKey, CoreError> derive_argon2_key(std::string_view password,
                                                       std::span<const std::uint8_t> salt,
                                                       std::uint32_t m_kib, std::uint32_t t,
                                                       std::uint32_t p) {
    auto key = crypto::argon2id_derive_key(password, salt, crypto::Argon2Params{m_kib, t, p});
    if (!key) {
        return std::unexpected(CoreError::encoding(key.error().text()));
    }
    return std::move(*key);
}

std::expected<records::RootEscrow, CoreError> seal_root_escrow(const RootSecret& secret,
                                                               std::string_view password) {
    records::RootEscrow escrow;
    crypto::random_fill(escrow.salt);
    crypto::random_fill(escrow.nonce);
    escrow.m_kib = kSealMemoryKib;
    escrow.t = kSealPasses;
    escrow.p = kSealLanes;
    const DerivedKey key =
        VILO_TRY(derive_argon2_key(password, escrow.salt, escrow.m_kib, escrow.t, escrow.p));
    auto sealed = crypto::xchacha20poly1305_seal(key.bytes(), escrow.nonce, secret.bytes());
    if (!sealed) {
        return std::unexpected(CoreError::encoding("aead::Error"));
    }
    escrow.ciphertext = std::move(*sealed);
    return escrow;
}

std::expected<RootSecret, CoreError> open_root_escrow(const records::RootEscrow& escrow,
                                                      std::string_view password) {
    if (!kAcceptedArgon2Costs.allows({escrow.m_kib, escrow.t, escrow.p})) {
        return std::unexpected(CoreError::validation("unsupported escrow parameters"));
    }
    const DerivedKey key =
        VILO_TRY(derive_argon2_key(password, escrow.salt, escrow.m_kib, escrow.t, escrow.p));
    auto opened = crypto::xchacha20poly1305_open(key.bytes(), escrow.nonce, escrow.ciphertext);
    if (!opened) {
        return std::unexpected(CoreError::validation("wrong password"));
    }
    WipeOnExit wipe{*opened};
    if (opened->size() != RootSecret::size()) {
        return std::unexpected(CoreError::encoding("escrow payload is not 32 bytes"));
    }
    RootSecret secret;
    std::copy(opened->begin(), opened->end(), secret.data());
    return secret;
}

}  // namespace vilo::core::escrow
