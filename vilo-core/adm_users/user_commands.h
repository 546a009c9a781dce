// The user commands: creating and changing users, their roles, activity, credentials,
// preferences and root-secret escrows.
//
// Each command is one engine write: inside it the command checks the permission and the rows
// it depends on in a fixed order and emits its operations; the first failing check ends it with
// its error and nothing is written. The operation's author is the acting user.
//
// Argon2 is slow on purpose (up to 64 MiB and a noticeable time per hash or escrow opening),
// and the write lock held for that long would keep every sale waiting. So the work is done
// before the write: hashes of new secrets depend on nothing stored and are always made
// beforehand; opening or resealing an escrow depends on the stored escrow, and its result is
// used inside the write only if that escrow is still the very bytes it was made from, else the
// work is done again there. The errors, and their order, are those of the checks inside the
// write, whatever was prepared. The store forms do this work on the calling thread (a worker,
// never a store thread, never the UI thread) and block it until the write is answered; the
// connection forms, for callers already inside a store job, do it on the job's thread before
// opening the write.
//
// Secrets arrive as `SecretText` and are wiped when the command is done with them. A temporary
// PIN is returned once, and only by a command that committed.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/escrow/root_escrow.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/user_records.h"
#include "vilo-store/connection.h"
#include "vilo-store/store.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

struct NewUser {
    types::Id role_id;
    std::string username;
    std::string display_name;
    std::string language;
    // Absent: a temporary PIN is made and returned.
    std::optional<SecretText> pin;
    // Absent: the user has no password.
    std::optional<SecretText> password;
};

struct CreatedUser {
    types::Id user_id;
    // Present exactly when the input had no PIN.
    std::optional<SecretText> temporary_pin;
};

// Without an actor only the first owner may be made (the setup wizard's): while no user
// exists, on the PC the business row names as founding device, with the Owner role, a PIN and
// a password; that owner need not change the PIN. `Forbidden` "adm.user.manage" otherwise.
// With an actor: "adm.user.manage" (`Forbidden`), the Owner role only by an owner
// ("adm-err-owner-only"). Then the username ("username must be ...", "that username is already
// in use"), the display name ("name is required"), the role ("adm-err-role-unknown"), the PIN
// and the password rules. A cashier gets an auto-lock time of 10 minutes.
std::expected<CreatedUser, engine::CoreError> create_user(engine::Engine& engine,
                                                          store::Connection& writer,
                                                          const std::optional<perm::Actor>& actor,
                                                          NewUser input);
std::expected<CreatedUser, engine::CoreError> create_user(const store::Store& store,
                                                          engine::Engine& engine,
                                                          std::optional<perm::Actor> actor,
                                                          NewUser input);

// "adm.user.manage", then `NotFound` "user"; the fields go as given, an empty change too.
std::expected<void, engine::CoreError> update_user(engine::Engine& engine,
                                                   store::Connection& writer,
                                                   const perm::Actor& actor,
                                                   const types::Id& user_id,
                                                   const records::UserFields& fields);

// "adm.user.manage", `NotFound` "user", "adm-err-role-unknown", "adm-err-owner-only" (the Owner
// role given or taken), `Forbidden` "adm.role.manage" (a role that manages roles, given by
// someone who cannot), "adm-err-last-owner".
std::expected<void, engine::CoreError> assign_user_role(engine::Engine& engine,
                                                        store::Connection& writer,
                                                        const perm::Actor& actor,
                                                        const types::Id& user_id,
                                                        const types::Id& role_id);

// "adm.user.manage", `NotFound` "user", then for an owner "adm-err-owner-only" and
// "adm-err-last-owner".
std::expected<void, engine::CoreError> deactivate_user(engine::Engine& engine,
                                                       store::Connection& writer,
                                                       const perm::Actor& actor,
                                                       const types::Id& user_id,
                                                       const std::string& reason);

// `NotFound` "user" first. The owner rescue: when no other owner is active, an owner's escrow
// password (`password`) reactivates that owner whoever acts, without any permission; a password
// that does not open the escrow gives "adm-err-wrong-password", an owner without escrow
// `NotFound` "root key escrow". The opened secret is wiped at once. Otherwise the password is
// ignored: "adm.user.manage", then "adm-err-owner-only" for an owner.
std::expected<void, engine::CoreError> reactivate_user(engine::Engine& engine,
                                                       store::Connection& writer,
                                                       const perm::Actor& actor,
                                                       const types::Id& user_id,
                                                       std::optional<SecretText> password);
std::expected<void, engine::CoreError> reactivate_user(const store::Store& store,
                                                       engine::Engine& engine, perm::Actor actor,
                                                       types::Id user_id,
                                                       std::optional<SecretText> password);

// A new six-digit temporary PIN, returned once: "adm.user.manage", `NotFound` "user",
// "adm-err-owner-only" for an owner.
std::expected<SecretText, engine::CoreError> reset_user_pin(engine::Engine& engine,
                                                            store::Connection& writer,
                                                            const perm::Actor& actor,
                                                            const types::Id& user_id);
std::expected<SecretText, engine::CoreError> reset_user_pin(const store::Store& store,
                                                            engine::Engine& engine,
                                                            perm::Actor actor, types::Id user_id);

// Sets (or, when `new_password` is absent, removes) a password. One's own needs no
// permission; another's "adm.user.manage", an owner's also an owner ("adm-err-owner-only").
// Then the password rule. An escrow holder's password is changed together with the escrow,
// resealed under the new password in the same write, and never removed: "the current password
// is required"; a current password that does not open the escrow: "current password is
// wrong".
std::expected<void, engine::CoreError> set_user_password(
    engine::Engine& engine, store::Connection& writer, const perm::Actor& actor,
    const types::Id& user_id, std::optional<SecretText> new_password,
    std::optional<SecretText> current_password);
std::expected<void, engine::CoreError> set_user_password(
    const store::Store& store, engine::Engine& engine, perm::Actor actor, types::Id user_id,
    std::optional<SecretText> new_password, std::optional<SecretText> current_password);

// The acting user's own appearance: "theme must be light, dark or system", "font size must be
// 100, 115 or 130" before the write, then `Forbidden` "shl.settings.appearance". An empty
// change still emits.
std::expected<void, engine::CoreError> set_user_prefs(engine::Engine& engine,
                                                      store::Connection& writer,
                                                      const perm::Actor& actor,
                                                      const records::UserPrefs& changes);

// Seals `secret` under `password` (before the write) as the escrow of `user_id`: another's
// needs "adm.user.manage"; then `NotFound` "user", "only owners hold the root key", "owner must
// have a password". The password is not compared with the user's: the caller passes the one
// just set.
std::expected<void, engine::CoreError> set_root_escrow(
    engine::Engine& engine, store::Connection& writer, const perm::Actor& actor,
    const escrow::RootSecret& secret, const SecretText& password, const types::Id& user_id);
std::expected<void, engine::CoreError> set_root_escrow(const store::Store& store,
                                                       engine::Engine& engine, perm::Actor actor,
                                                       escrow::RootSecret secret,
                                                       SecretText password, types::Id user_id);

}  // namespace vilo::core::adm_users
