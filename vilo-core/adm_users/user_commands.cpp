// The user commands.

#include "vilo-core/adm_users/user_commands.h"

#include <utility>
#include <vector>

#include "vilo-core/adm_users/root_escrow_store.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;
using engine::Drafts;
using Blob = std::optional<std::vector<std::uint8_t>>;
using Hash = std::expected<std::string, CoreError>;

constexpr std::string_view kManage = "adm.user.manage";

// Runs `body` as one engine write for `author` and hands back its value.
template <class T, class Body>
std::expected<T, CoreError> write(engine::Engine& engine, store::Connection& writer,
                                  const types::Id& author, Body&& body) {
    auto written = VILO_TRY(engine::engine_write(engine, writer, author, std::forward<Body>(body)));
    return std::move(written.value);
}

// Runs `body` (the connection to the drafts to emit) as one engine write for `author`.
template <class Body>
std::expected<void, CoreError> emit(engine::Engine& engine, store::Connection& writer,
                                    const types::Id& author, Body&& body) {
    VILO_TRY(engine::engine_write(
        engine, writer, author,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            return std::pair{std::monostate{}, VILO_TRY(body(ctx.connection()))};
        }));
    return {};
}

template <class T>
std::expected<Drafts, CoreError> one_draft(const engine::OpKind& kind, const T& record) {
    Drafts drafts;
    drafts.push_back(VILO_TRY(engine::make_draft(kind, record)));
    return drafts;
}

std::expected<UserRecord, CoreError> existing_user(store::Connection& c, const types::Id& user) {
    auto found = VILO_TRY(load_user(c, user));
    if (!found) {
        return std::unexpected(CoreError::not_found("user"));
    }
    return std::move(*found);
}

// The user whom an actor holding "adm.user.manage" acts on: `Forbidden`, then `NotFound`.
std::expected<UserRecord, CoreError> managed_user(store::Connection& c, const perm::Actor& actor,
                                                  const types::Id& user) {
    VILO_TRY(perm::require_permission(c, actor, kManage));
    return existing_user(c, user);
}

// An owner's account is handled by owners only.
std::expected<void, CoreError> owner_guard(store::Connection& c, const perm::Actor& actor,
                                           const UserRecord& user) {
    if (user.role_id == perm::owner_role_id) {
        VILO_TRY(require_owner(c, actor));
    }
    return {};
}

std::expected<void, CoreError> require_active_role(store::Connection& c, const types::Id& role) {
    const auto active = VILO_TRY(c.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM roles WHERE id = ?1 AND active = 1)", role));
    if (!active.value_or(false)) {
        return std::unexpected(CoreError::validation("adm-err-role-unknown"));
    }
    return {};
}

std::expected<void, CoreError> require_other_active_owner(store::Connection& c,
                                                          const types::Id& user) {
    if (VILO_TRY(count_other_active_owners(c, user)) == 0) {
        return std::unexpected(CoreError::validation("adm-err-last-owner"));
    }
    return {};
}

// The result of escrow work made from the escrow `blob` read before the write.
template <class T>
struct EscrowWork {
    Blob blob;
    std::expected<T, CoreError> result;
};

// The prepared result when the user's stored escrow is still the one it was made from, else
// `redo` on the stored escrow now.
template <class T, class Redo>
std::expected<T, CoreError> escrow_result(store::Connection& c, const types::Id& user,
                                          std::optional<EscrowWork<T>>& work, Redo&& redo) {
    const Blob now = VILO_TRY(read_escrow_blob(c, user));
    if (work && work->blob == now) {
        return std::move(work->result);
    }
    return redo(now);
}

// ---- create_user ----

struct CreateWork {
    std::optional<SecretText> temporary_pin;
    Hash pin_hash;
    std::optional<Hash> password_hash;
};

CreateWork prepare_create(const NewUser& input) {
    CreateWork work{std::nullopt, Hash{}, std::nullopt};
    if (!input.pin) {
        work.temporary_pin = generate_temporary_pin();
    }
    const SecretText& pin = input.pin ? *input.pin : *work.temporary_pin;
    work.pin_hash = hash_secret(pin.view(), kPinHashCost);
    if (input.password) {
        work.password_hash = hash_secret(input.password->view(), kPasswordHashCost);
    }
    return work;
}

// The first owner may be made without a signed-in user only on the PC that founded the
// business, before any user exists.
std::expected<void, CoreError> require_first_owner(store::Connection& c,
                                                   const engine::WriteContext& ctx,
                                                   const NewUser& input, std::int64_t users) {
    bool allowed =
        users == 0 && input.role_id == perm::owner_role_id && input.pin && input.password;
    if (allowed) {
        const auto business = VILO_TRY(sys::load_business_identity(c));
        allowed = business && business->founding_device == ctx.device_id();
    }
    if (!allowed) {
        return std::unexpected(CoreError::forbidden(std::string(kManage)));
    }
    return {};
}

std::expected<CreatedUser, CoreError> run_create(engine::Engine& engine, store::Connection& writer,
                                                 const std::optional<perm::Actor>& actor,
                                                 const NewUser& input, CreateWork work) {
    const types::Id user_id = types::new_id();
    return write<CreatedUser>(
        engine, writer, actor ? actor->user_id : user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<CreatedUser> {
            store::Connection& c = ctx.connection();
            const std::int64_t users =
                VILO_TRY(c.query_value<std::int64_t>("SELECT COUNT(*) FROM users")).value_or(0);
            if (!actor) {
                VILO_TRY(require_first_owner(c, ctx, input, users));
            } else {
                VILO_TRY(perm::require_permission(c, *actor, kManage));
                if (input.role_id == perm::owner_role_id) {
                    VILO_TRY(require_owner(c, *actor));
                }
            }
            const std::string norm = VILO_TRY(normalize_username(input.username));
            if (VILO_TRY(c.query_value<bool>(
                             "SELECT EXISTS(SELECT 1 FROM users WHERE username_norm = ?1)", norm))
                    .value_or(false)) {
                return std::unexpected(CoreError::validation("that username is already in use"));
            }
            const std::string display_name(types::trim_unicode_space(input.display_name));
            if (display_name.empty()) {
                return std::unexpected(CoreError::validation("name is required"));
            }
            VILO_TRY(require_active_role(c, input.role_id));
            if (input.pin) {
                VILO_TRY(validate_pin(input.pin->view(), std::nullopt));
            }
            if (input.password) {
                VILO_TRY(validate_password(input.role_id, input.password->view()));
            }
            UserCreated created;
            created.user_id = user_id;
            created.username = std::string(types::trim_unicode_space(input.username));
            created.display_name = display_name;
            created.initials = derive_initials(display_name, norm);
            created.role_id = input.role_id;
            created.pin_hash = VILO_TRY(std::move(work.pin_hash));
            if (work.password_hash) {
                created.password_hash = VILO_TRY(std::move(*work.password_hash));
            }
            created.pin_must_change = actor.has_value();
            created.language = input.language;
            if (input.role_id == perm::cashier_role_id) {
                created.auto_lock_min = 10;
            }
            return std::pair{CreatedUser{user_id, std::move(work.temporary_pin)},
                             VILO_TRY(one_draft(kUserCreatedKind, created))};
        });
}

// ---- reactivate_user ----

// Whether the escrow opens with the password; the opened secret is wiped on return.
std::expected<void, CoreError> rescue_verdict(const Blob& blob, std::string_view password) {
    const auto opened = open_escrow_blob(blob, password);
    if (!opened) {
        if (opened.error().is<CoreError::Validation>()) {
            return std::unexpected(CoreError::validation("adm-err-wrong-password"));
        }
        return std::unexpected(opened.error());
    }
    return {};
}

std::expected<void, CoreError> run_reactivate(engine::Engine& engine, store::Connection& writer,
                                              const perm::Actor& actor, const types::Id& user_id,
                                              const std::optional<SecretText>& password,
                                              std::optional<EscrowWork<void>> work) {
    return emit(engine, writer, actor.user_id,
                [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
                    const UserRecord user = VILO_TRY(existing_user(c, user_id));
                    const bool owner = user.role_id == perm::owner_role_id;
                    bool rescued = false;
                    if (password && owner && VILO_TRY(count_other_active_owners(c, user_id)) == 0) {
                        VILO_TRY(escrow_result(c, user_id, work, [&](const Blob& blob) {
                            return rescue_verdict(blob, password->view());
                        }));
                        rescued = true;
                    }
                    if (!rescued) {
                        VILO_TRY(perm::require_permission(c, actor, kManage));
                        VILO_TRY(owner_guard(c, actor, user));
                    }
                    return one_draft(kUserReactivatedKind, records::UserReactivated{user_id});
                });
}

// ---- reset_user_pin ----

struct PinWork {
    SecretText pin;
    Hash hash;
};

PinWork prepare_reset() {
    SecretText pin = generate_temporary_pin();
    Hash hash = hash_secret(pin.view(), kPinHashCost);
    return PinWork{std::move(pin), std::move(hash)};
}

std::expected<SecretText, CoreError> run_reset(engine::Engine& engine, store::Connection& writer,
                                               const perm::Actor& actor, const types::Id& user_id,
                                               PinWork work) {
    VILO_TRY(emit(engine, writer, actor.user_id,
                  [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
                      const UserRecord user = VILO_TRY(managed_user(c, actor, user_id));
                      VILO_TRY(owner_guard(c, actor, user));
                      const std::string hash = VILO_TRY(std::move(work.hash));
                      return one_draft(kUserPinResetKind, records::UserPinReset{user_id, hash});
                  }));
    return std::move(work.pin);
}

// ---- set_user_password ----

// The escrow opened with the current password and sealed again under the new one.
std::expected<records::RootEscrow, CoreError> reseal(const Blob& blob, std::string_view current,
                                                     std::string_view next) {
    const auto opened = open_escrow_blob(blob, current);
    if (!opened) {
        return std::unexpected(CoreError::validation("current password is wrong"));
    }
    return escrow::seal_root_escrow(*opened, next);
}

struct PasswordWork {
    std::optional<Hash> hash;
    std::optional<EscrowWork<records::RootEscrow>> escrow;
};

PasswordWork prepare_password(const Blob& blob, const std::optional<SecretText>& next,
                              const std::optional<SecretText>& current) {
    PasswordWork work;
    if (next) {
        work.hash = hash_secret(next->view(), kPasswordHashCost);
    }
    if (blob && next && current) {
        work.escrow.emplace(
            EscrowWork<records::RootEscrow>{blob, reseal(blob, current->view(), next->view())});
    }
    return work;
}

std::expected<void, CoreError> run_password(engine::Engine& engine, store::Connection& writer,
                                            const perm::Actor& actor, const types::Id& user_id,
                                            const std::optional<SecretText>& next,
                                            const std::optional<SecretText>& current,
                                            PasswordWork work) {
    return emit(
        engine, writer, actor.user_id,
        [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
            const bool own = user_id == actor.user_id;
            if (!own) {
                VILO_TRY(perm::require_permission(c, actor, kManage));
            }
            const UserRecord user = VILO_TRY(existing_user(c, user_id));
            if (user.role_id == perm::owner_role_id && !own) {
                VILO_TRY(require_owner(c, actor));
            }
            records::UserPasswordSet set{user_id, std::nullopt};
            if (next) {
                VILO_TRY(validate_password(user.role_id, next->view()));
                set.password_hash = VILO_TRY(std::move(*work.hash));
            }
            Drafts drafts = VILO_TRY(one_draft(kUserPasswordSetKind, set));
            if (!VILO_TRY(read_escrow_blob(c, user_id))) {
                return drafts;
            }
            if (!current || !next) {
                return std::unexpected(CoreError::validation("the current password is required"));
            }
            records::RootEscrowSet escrow{user_id, {}};
            escrow.escrow = VILO_TRY(escrow_result(c, user_id, work.escrow, [&](const Blob& blob) {
                return reseal(blob, current->view(), next->view());
            }));
            drafts.push_back(VILO_TRY(engine::make_draft(kUserRootEscrowSetKind, escrow)));
            return drafts;
        });
}

// ---- set_root_escrow ----

std::expected<void, CoreError> run_root_escrow(engine::Engine& engine, store::Connection& writer,
                                               const perm::Actor& actor, const types::Id& user_id,
                                               const records::RootEscrow& sealed) {
    return emit(
        engine, writer, actor.user_id,
        [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
            if (user_id != actor.user_id) {
                VILO_TRY(perm::require_permission(c, actor, kManage));
            }
            const UserRecord user = VILO_TRY(existing_user(c, user_id));
            if (user.role_id != perm::owner_role_id) {
                return std::unexpected(CoreError::validation("only owners hold the root key"));
            }
            if (!user.password_hash) {
                return std::unexpected(CoreError::validation("owner must have a password"));
            }
            return one_draft(kUserRootEscrowSetKind, records::RootEscrowSet{user_id, sealed});
        });
}

template <class Read>
auto read_on(const store::Store& store, Read&& read) {
    return store.read(std::forward<Read>(read)).wait();
}

}  // namespace

std::expected<CreatedUser, CoreError> create_user(engine::Engine& engine, store::Connection& writer,
                                                  const std::optional<perm::Actor>& actor,
                                                  NewUser input) {
    CreateWork work = prepare_create(input);
    return run_create(engine, writer, actor, input, std::move(work));
}

std::expected<CreatedUser, CoreError> create_user(const store::Store& store, engine::Engine& engine,
                                                  std::optional<perm::Actor> actor, NewUser input) {
    CreateWork work = prepare_create(input);
    return store
        .write([&engine, actor = std::move(actor), input = std::move(input),
                work = std::move(work)](store::Connection& c) mutable {
            return run_create(engine, c, actor, input, std::move(work));
        })
        .wait();
}

std::expected<void, CoreError> update_user(engine::Engine& engine, store::Connection& writer,
                                           const perm::Actor& actor, const types::Id& user_id,
                                           const records::UserFields& fields) {
    return emit(engine, writer, actor.user_id,
                [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
                    VILO_TRY(managed_user(c, actor, user_id));
                    return one_draft(kUserUpdatedKind, records::UserUpdated{user_id, fields});
                });
}

std::expected<void, CoreError> assign_user_role(engine::Engine& engine, store::Connection& writer,
                                                const perm::Actor& actor, const types::Id& user_id,
                                                const types::Id& role_id) {
    return emit(
        engine, writer, actor.user_id,
        [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
            const UserRecord user = VILO_TRY(managed_user(c, actor, user_id));
            VILO_TRY(require_active_role(c, role_id));
            const bool was_owner = user.role_id == perm::owner_role_id;
            const bool becomes_owner = role_id == perm::owner_role_id;
            if (was_owner || becomes_owner) {
                VILO_TRY(require_owner(c, actor));
            }
            // A role that can manage roles is handed out only by someone who can.
            if (VILO_TRY(perm::role_permission_value(c, role_id, "adm.role.manage"))) {
                VILO_TRY(perm::require_permission(c, actor, "adm.role.manage"));
            }
            if (was_owner && !becomes_owner) {
                VILO_TRY(require_other_active_owner(c, user_id));
            }
            return one_draft(kUserRoleAssignedKind, records::UserRoleAssigned{user_id, role_id});
        });
}

std::expected<void, CoreError> deactivate_user(engine::Engine& engine, store::Connection& writer,
                                               const perm::Actor& actor, const types::Id& user_id,
                                               const std::string& reason) {
    return emit(
        engine, writer, actor.user_id,
        [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
            const UserRecord user = VILO_TRY(managed_user(c, actor, user_id));
            VILO_TRY(owner_guard(c, actor, user));
            if (user.role_id == perm::owner_role_id) {
                VILO_TRY(require_other_active_owner(c, user_id));
            }
            return one_draft(kUserDeactivatedKind, records::UserDeactivated{user_id, reason});
        });
}

std::expected<void, CoreError> reactivate_user(engine::Engine& engine, store::Connection& writer,
                                               const perm::Actor& actor, const types::Id& user_id,
                                               std::optional<SecretText> password) {
    return run_reactivate(engine, writer, actor, user_id, password, std::nullopt);
}

std::expected<void, CoreError> reactivate_user(const store::Store& store, engine::Engine& engine,
                                               perm::Actor actor, types::Id user_id,
                                               std::optional<SecretText> password) {
    std::optional<EscrowWork<void>> work;
    if (password) {
        // Only an owner can be rescued; anyone else needs no escrow opened.
        const auto user = VILO_TRY(
            read_on(store, [user_id](store::Connection& c) { return load_user(c, user_id); }));
        if (user && user->role_id == perm::owner_role_id) {
            Blob blob = VILO_TRY(read_on(
                store, [user_id](store::Connection& c) { return read_escrow_blob(c, user_id); }));
            auto verdict = rescue_verdict(blob, password->view());
            work.emplace(EscrowWork<void>{std::move(blob), std::move(verdict)});
        }
    }
    return store
        .write([&engine, actor = std::move(actor), user_id, password = std::move(password),
                work = std::move(work)](store::Connection& c) mutable {
            return run_reactivate(engine, c, actor, user_id, password, std::move(work));
        })
        .wait();
}

std::expected<SecretText, CoreError> reset_user_pin(engine::Engine& engine,
                                                    store::Connection& writer,
                                                    const perm::Actor& actor,
                                                    const types::Id& user_id) {
    return run_reset(engine, writer, actor, user_id, prepare_reset());
}

std::expected<SecretText, CoreError> reset_user_pin(const store::Store& store,
                                                    engine::Engine& engine, perm::Actor actor,
                                                    types::Id user_id) {
    return store
        .write([&engine, actor = std::move(actor), user_id,
                work = prepare_reset()](store::Connection& c) mutable {
            return run_reset(engine, c, actor, user_id, std::move(work));
        })
        .wait();
}

std::expected<void, CoreError> set_user_password(engine::Engine& engine, store::Connection& writer,
                                                 const perm::Actor& actor, const types::Id& user_id,
                                                 std::optional<SecretText> new_password,
                                                 std::optional<SecretText> current_password) {
    const Blob blob = VILO_TRY(read_escrow_blob(writer, user_id));
    PasswordWork work = prepare_password(blob, new_password, current_password);
    return run_password(engine, writer, actor, user_id, new_password, current_password,
                        std::move(work));
}

std::expected<void, CoreError> set_user_password(const store::Store& store, engine::Engine& engine,
                                                 perm::Actor actor, types::Id user_id,
                                                 std::optional<SecretText> new_password,
                                                 std::optional<SecretText> current_password) {
    const Blob blob = VILO_TRY(
        read_on(store, [user_id](store::Connection& c) { return read_escrow_blob(c, user_id); }));
    PasswordWork work = prepare_password(blob, new_password, current_password);
    return store
        .write([&engine, actor = std::move(actor), user_id, next = std::move(new_password),
                current = std::move(current_password),
                work = std::move(work)](store::Connection& c) mutable {
            return run_password(engine, c, actor, user_id, next, current, std::move(work));
        })
        .wait();
}

std::expected<void, CoreError> set_user_prefs(engine::Engine& engine, store::Connection& writer,
                                              const perm::Actor& actor,
                                              const records::UserPrefs& changes) {
    if (changes.theme && *changes.theme != "light" && *changes.theme != "dark" &&
        *changes.theme != "system") {
        return std::unexpected(CoreError::validation("theme must be light, dark or system"));
    }
    if (changes.font_scale && *changes.font_scale != 100 && *changes.font_scale != 115 &&
        *changes.font_scale != 130) {
        return std::unexpected(CoreError::validation("font size must be 100, 115 or 130"));
    }
    return emit(
        engine, writer, actor.user_id,
        [&](store::Connection& c) -> std::expected<Drafts, CoreError> {
            VILO_TRY(perm::require_permission(c, actor, "shl.settings.appearance"));
            return one_draft(kUserPrefsSetKind, records::UserPrefsSet{actor.user_id, changes});
        });
}

std::expected<void, CoreError> set_root_escrow(engine::Engine& engine, store::Connection& writer,
                                               const perm::Actor& actor,
                                               const escrow::RootSecret& secret,
                                               const SecretText& password,
                                               const types::Id& user_id) {
    const records::RootEscrow sealed = VILO_TRY(escrow::seal_root_escrow(secret, password.view()));
    return run_root_escrow(engine, writer, actor, user_id, sealed);
}

std::expected<void, CoreError> set_root_escrow(const store::Store& store, engine::Engine& engine,
                                               perm::Actor actor, escrow::RootSecret secret,
                                               SecretText password, types::Id user_id) {
    const records::RootEscrow sealed = VILO_TRY(escrow::seal_root_escrow(secret, password.view()));
    return store
        .write([&engine, actor = std::move(actor), user_id, sealed](store::Connection& c) {
            return run_root_escrow(engine, c, actor, user_id, sealed);
        })
        .wait();
}

}  // namespace vilo::core::adm_users
