// Sealing and opening root-secret escrows, and the owner rescue read.

#include "vilo-core/escrow/root_escrow.h"

#include <algorithm>

#include "vilo-core/perm/perm_schema.h"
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

std::expected<std::vector<RescueUser>, CoreError> owner_rescue_users(store::Connection& db) {
    auto statement = VILO_TRY(db.prepare(
        "SELECT u.id, u.username, u.display_name, u.initials, u.role_id, COALESCE(r.name, ''), "
        "u.last_sign_in_hlc, u.pin_must_change, u.active, u.active = 1 AND EXISTS (SELECT 1 FROM "
        "users o WHERE o.username_norm = u.username_norm AND o.id != u.id AND o.active = 1) FROM "
        "users u LEFT JOIN roles r ON r.id = u.role_id ORDER BY u.active "
        "DESC, u.display_name COLLATE NOCASE, u.id"));
    std::vector<RescueUser> users;
    bool owner_active = false;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            RescueUser user;
            user.id = VILO_TRY(row.column_value<types::Id>(0));
            user.username = VILO_TRY(row.column_value<std::string>(1));
            user.display_name = VILO_TRY(row.column_value<std::string>(2));
            user.initials = VILO_TRY(row.column_value<std::string>(3));
            user.role_id = VILO_TRY(row.column_value<types::Id>(4));
            user.role_name = VILO_TRY(row.column_value<std::string>(5));
            user.last_sign_in_hlc = VILO_TRY(row.column_value<std::optional<types::Hlc>>(6));
            user.pin_must_change = VILO_TRY(row.column_value<bool>(7));
            user.active = VILO_TRY(row.column_value<bool>(8));
            user.duplicate_username = VILO_TRY(row.column_value<bool>(9));
            if (user.active && user.role_id == perm::owner_role_id) {
                owner_active = true;
            }
            users.push_back(std::move(user));
            return {};
        }));
    if (owner_active) {
        users.clear();
    }
    return users;
}

}  // namespace vilo::core::escrow
