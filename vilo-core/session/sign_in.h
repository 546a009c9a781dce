// Sign-in, the approver-PIN check, lockout, work sessions and auto-lock.
//
// A secret (PIN or password) is checked against the user's stored Argon2 hash. Five wrong
// secrets in a row on this PC lock the user out for one minute; while the lockout runs,
// every try is refused without being counted, even with the right secret; a right secret
// clears the count. The failures, the lockout and their events are committed even though
// the command then reports `WrongSecret` or `LockedOut`, so they survive and replicate.
// The secret itself is never logged, stored or put into an operation or audit row.
//
// An approval (`OverrideProof`) is made only here, by `verify_approver_pin`, after the
// approver's PIN matched and the approver's role holds the permission. The approver's
// wrong PINs count and lock the approver out exactly as at sign-in.
//
// Argon2 is slow on purpose. So that a sign-in does not hold the database's write lock (and
// every sale queued behind it) for the length of a hash, the store-level calls read the
// stored hash first, check the secret on the calling thread with no transaction open, and
// only then run the command on the writer; inside the transaction the earlier result is
// used when the stored hash is still the very text it was checked against, and the secret
// is checked again only if the hash changed in between.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/session/session_events.h"
#include "vilo-store/connection.h"
#include "vilo-store/store.h"
#include "vilo-types/id.h"

namespace vilo::core::session {

inline constexpr std::uint32_t kMaxFailures = 5;
inline constexpr std::int64_t kLockoutMs = 60'000;

// What a successful sign-in hands back.
struct SessionRecord {
    types::Id session_id;
    types::Id user_id;
    types::Id role_id;
    std::int64_t started_at = 0;
    bool pin_must_change = false;

    friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

// One user offered on the sign-in screen.
struct SignInTile {
    types::Id user_id;
    std::string display_name;
    std::string initials;
    std::string role_name;  // empty when the role row is missing
    bool locked = false;
    std::optional<std::int64_t> locked_until;  // when locked
    bool password_allowed = false;

    friend bool operator==(const SignInTile&, const SignInTile&) = default;
};

// One user who may approve a permission.
struct ApproverEntry {
    types::Id user_id;
    std::string display_name;

    friend bool operator==(const ApproverEntry&, const ApproverEntry&) = default;
};

// A typed secret, possibly already checked against one stored hash. Move-only; the secret's
// bytes are wiped when it goes away.
class SecretAttempt {
  public:
    // Not checked yet: the command checks it inside its transaction.
    explicit SecretAttempt(std::string secret);
    // Checks `secret` against `stored_hash` now, on the calling thread (slow: Argon2).
    // An absent hash never matches.
    static SecretAttempt checked(std::string secret, const std::optional<std::string>& stored_hash);

    SecretAttempt(SecretAttempt&& other) noexcept;
    SecretAttempt& operator=(SecretAttempt&& other) noexcept;
    SecretAttempt(const SecretAttempt&) = delete;
    SecretAttempt& operator=(const SecretAttempt&) = delete;
    ~SecretAttempt();

    // Whether the secret matches `current_hash`: the earlier result when it was checked
    // against exactly this text, else checked now.
    bool matches(const std::optional<std::string>& current_hash) const;

  private:
    void wipe() noexcept;

    std::string secret_;
    bool checked_ = false;
    std::optional<std::string> checked_hash_;
    bool checked_matches_ = false;
};

// The stored hash a sign-in by `method` is checked against: the PIN hash, or the password
// hash (none when the user has no password); none for an unknown user. Reads only.
std::expected<std::optional<std::string>, engine::CoreError> read_secret_hash(
    store::Connection& connection, const types::Id& user, SignInMethod method);

// ---- Commands: one engine transaction each, on the writer connection ----

// A new work session for the user; or `NotFound` "active user", `Forbidden`
// "shl.sign_in.password" (a password sign-in the role does not allow; nothing counted),
// `WrongSecret` { remaining }, `LockedOut` { until }.
std::expected<SessionRecord, engine::CoreError> sign_in(engine::Engine& engine,
                                                        store::Connection& writer,
                                                        const types::Id& user, SignInMethod method,
                                                        const SecretAttempt& secret);

// The approval of `permission` by `approver`, who always gives a PIN; or `NotFound`
// "active user", `Forbidden`(permission) when the approver's role lacks it, `WrongSecret`,
// `LockedOut`.
std::expected<perm::OverrideProof, engine::CoreError> verify_approver_pin(
    engine::Engine& engine, store::Connection& writer, const types::Id& approver,
    std::string_view permission, const SecretAttempt& pin);

// Replaces the acting user's own PIN; no permission is asked. `NotFound` "user"; then the
// current PIN is checked and counted exactly as at sign-in, against the same lockout: while a
// lockout runs `LockedOut` without checking; a wrong PIN records the failure (committed
// although the command fails) and answers `Validation` "current PIN is wrong", the fifth
// `LockedOut`; the right one clears the count. Then the new PIN's rule ("the new PIN must be
// different", ...). Without this count anyone at an unlocked till could try every PIN of the
// signed-in user through the change dialog.
std::expected<void, engine::CoreError> change_own_pin(engine::Engine& engine,
                                                      store::Connection& writer,
                                                      const perm::Actor& actor,
                                                      adm_users::SecretText current_pin,
                                                      adm_users::SecretText new_pin);

// Locks the session, or ends it when `end`, and records the sign-out. `NotFound` "session"
// for a session this PC does not have.
std::expected<void, engine::CoreError> close_session(engine::Engine& engine,
                                                     store::Connection& writer,
                                                     const types::Id& session,
                                                     const types::Id& user, SignOutReason reason,
                                                     bool end);

// ---- The same through the store: the hash is read on the reader, the secret checked on
// the calling thread (a worker thread, never a store thread), then the command runs on the
// writer. They block the calling thread until the write is answered. ----

std::expected<SessionRecord, engine::CoreError> sign_in(const store::Store& store,
                                                        engine::Engine& engine, types::Id user,
                                                        SignInMethod method, std::string secret);

std::expected<void, engine::CoreError> change_own_pin(const store::Store& store,
                                                      engine::Engine& engine, perm::Actor actor,
                                                      adm_users::SecretText current_pin,
                                                      adm_users::SecretText new_pin);

std::expected<perm::OverrideProof, engine::CoreError> verify_approver_pin(const store::Store& store,
                                                                          engine::Engine& engine,
                                                                          types::Id approver,
                                                                          std::string permission,
                                                                          std::string pin);

// ---- Reads (no operation written) ----

// One tile per active user, ordered by display name then username.
std::expected<std::vector<SignInTile>, engine::CoreError> list_sign_in_users(
    store::Connection& connection, std::int64_t now);

// Every active user (same order) whose role holds the permission, the acting user included.
std::expected<std::vector<ApproverEntry>, engine::CoreError> list_approvers(
    store::Connection& connection, std::string_view permission);

// Minutes of inactivity after which the user's session locks; 0 means never. An owner's
// own setting wins; everyone else follows the setting of their role's preset, else the
// default (owner never, manager 30, others 10).
std::expected<std::uint16_t, engine::CoreError> auto_lock_minutes(store::Connection& connection,
                                                                  const types::Id& user);

std::expected<bool, engine::CoreError> auto_lock_due(store::Connection& connection,
                                                     const types::Id& session,
                                                     const types::Id& user, std::int64_t now);

// The activity stamp `auto_lock_due` measures from.
std::expected<void, engine::CoreError> touch_session(store::Connection& connection,
                                                     const types::Id& session, std::int64_t now);

}  // namespace vilo::core::session
