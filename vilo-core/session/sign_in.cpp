// Checking secrets, counting failures, opening and closing sessions.

#include "vilo-core/session/sign_in.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-types/try.h"

namespace vilo::core::session {

namespace detail {

// The one maker of approvals. It lives in this file alone, so nothing else can name it.
class ApprovalIssuer {
  public:
    static perm::OverrideProof issue(const types::Id& approver, std::string_view permission,
                                     std::int64_t at_ms) {
        return perm::OverrideProof(approver, std::string(permission), at_ms);
    }
};

}  // namespace detail

namespace {

using engine::CoreError;
using engine::Drafts;

constexpr std::string_view kPasswordPermission = "shl.sign_in.password";

// Auto-lock defaults when neither the user (owners only) nor the role's setting names one.
constexpr std::uint16_t kOwnerAutoLockMinutes = 0;  // never
constexpr std::uint16_t kManagerAutoLockMinutes = 30;
constexpr std::uint16_t kOtherAutoLockMinutes = 10;

// The verdict on one secret, decided inside the transaction.
struct SecretVerdict {
    enum class Kind { Match, Wrong, Locked } kind = Kind::Match;
    std::uint32_t remaining = 0;
    std::int64_t until = 0;
    Drafts drafts;
    adm_users::UserRecord user;

    // The refusal the command reports after its commit, if any.
    std::optional<CoreError> refusal() const {
        switch (kind) {
            case Kind::Wrong:
                return CoreError(CoreError::WrongSecret{remaining});
            case Kind::Locked:
                return CoreError(CoreError::LockedOut{until});
            case Kind::Match:
                break;
        }
        return std::nullopt;
    }
};

struct Attempts {
    std::int64_t failures = 0;
    std::optional<std::int64_t> locked_until;
};

std::expected<Attempts, CoreError> read_attempts(store::Connection& c, const types::Id& user) {
    store::Statement statement =
        VILO_TRY(c.prepare("SELECT failures, locked_until FROM pin_attempts WHERE user_id = ?1"));
    VILO_TRY(statement.bind_all(user));
    if (!VILO_TRY(statement.step())) {
        return Attempts{};
    }
    return Attempts{VILO_TRY(statement.column_value<std::int64_t>(0)),
                    VILO_TRY(statement.column_value<std::optional<std::int64_t>>(1))};
}

std::expected<void, CoreError> store_attempts(store::Connection& c, const types::Id& user,
                                              std::int64_t failures,
                                              std::optional<std::int64_t> locked_until) {
    VILO_TRY(
        c.execute("INSERT INTO pin_attempts(user_id, failures, locked_until) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT(user_id) DO UPDATE SET failures = excluded.failures, "
                  "locked_until = excluded.locked_until",
                  user, failures, locked_until));
    return {};
}

std::expected<adm_users::UserRecord, CoreError> load_active_user(store::Connection& c,
                                                                 const types::Id& user) {
    auto found = VILO_TRY(adm_users::load_user(c, user));
    if (!found || !found->active) {
        return std::unexpected(CoreError::not_found("active user"));
    }
    return std::move(*found);
}

// The lockout and the counting every check of a user's secret on this PC shares: while a
// lockout runs the secret is not checked; a match clears the count; a wrong secret adds one
// failure and records it, the fifth locks the user out. `stored` gives the hash to check
// against (or refuses the check) once no lockout runs.
template <class Stored>
std::expected<SecretVerdict, CoreError> judge_secret(store::Connection& c, const types::Id& user_id,
                                                     const SecretAttempt& secret, std::int64_t now,
                                                     Stored&& stored) {
    SecretVerdict verdict;
    const Attempts attempts = VILO_TRY(read_attempts(c, user_id));
    if (attempts.locked_until && now < *attempts.locked_until) {
        verdict.kind = SecretVerdict::Kind::Locked;
        verdict.until = *attempts.locked_until;
        return verdict;
    }
    const std::optional<std::string> hash = VILO_TRY(stored());
    if (secret.matches(hash)) {
        VILO_TRY(c.execute("DELETE FROM pin_attempts WHERE user_id = ?1", user_id));
        return verdict;
    }
    const auto attempt = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(attempts.failures, 0, kMaxFailures - 1) + 1);
    verdict.drafts.push_back(VILO_TRY(encode_pin_failed(user_id, attempt)));
    if (attempt >= kMaxFailures) {
        verdict.kind = SecretVerdict::Kind::Locked;
        verdict.until = now + kLockoutMs;
        VILO_TRY(store_attempts(c, user_id, 0, verdict.until));
        verdict.drafts.push_back(
            VILO_TRY(encode_locked_out(user_id, static_cast<std::uint64_t>(verdict.until))));
    } else {
        verdict.kind = SecretVerdict::Kind::Wrong;
        verdict.remaining = kMaxFailures - attempt;
        VILO_TRY(store_attempts(c, user_id, attempt, std::nullopt));
    }
    return verdict;
}

// The shared check of sign-in and approval: lockout, secret, counting.
std::expected<SecretVerdict, CoreError> check_secret(store::Connection& c, const types::Id& user_id,
                                                     SignInMethod method,
                                                     const SecretAttempt& secret,
                                                     std::int64_t now) {
    adm_users::UserRecord user = VILO_TRY(load_active_user(c, user_id));
    SecretVerdict verdict = VILO_TRY(judge_secret(
        c, user_id, secret, now, [&]() -> std::expected<std::optional<std::string>, CoreError> {
            if (method == SignInMethod::Pin) {
                return user.pin_hash;
            }
            if (!VILO_TRY(perm::role_permission_value(c, user.role_id, kPasswordPermission))) {
                return std::unexpected(CoreError::forbidden(std::string(kPasswordPermission)));
            }
            return user.password_hash;
        }));
    verdict.user = std::move(user);
    return verdict;
}

std::int64_t engine_now(const engine::Engine& engine) {
    const std::uint64_t now = engine.clock().now_ms();
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(now, std::numeric_limits<std::int64_t>::max() - kLockoutMs));
}

// Runs a command whose value may itself be a refusal, and reports that refusal after the
// commit, so the operations recording it are kept.
template <class T, class F>
std::expected<T, CoreError> write_then_report(engine::Engine& engine, store::Connection& writer,
                                              const types::Id& actor, F&& command) {
    auto written = VILO_TRY(engine::engine_write(engine, writer, actor, std::forward<F>(command)));
    return std::move(written.value);
}

}  // namespace

using adm_users::wipe_text;

SecretAttempt::SecretAttempt(std::string secret) : secret_(secret) {
    wipe_text(secret);
}

SecretAttempt SecretAttempt::checked(std::string secret,
                                     const std::optional<std::string>& stored_hash) {
    SecretAttempt attempt(std::move(secret));
    attempt.checked_ = true;
    attempt.checked_hash_ = stored_hash;
    attempt.checked_matches_ =
        stored_hash.has_value() && adm_users::verify_secret(*stored_hash, attempt.secret_);
    return attempt;
}

SecretAttempt::SecretAttempt(SecretAttempt&& other) noexcept
    : secret_(std::move(other.secret_)),
      checked_(other.checked_),
      checked_hash_(std::move(other.checked_hash_)),
      checked_matches_(other.checked_matches_) {
    other.wipe();
}

SecretAttempt& SecretAttempt::operator=(SecretAttempt&& other) noexcept {
    if (this != &other) {
        wipe();
        secret_ = std::move(other.secret_);
        checked_ = other.checked_;
        checked_hash_ = std::move(other.checked_hash_);
        checked_matches_ = other.checked_matches_;
        other.wipe();
    }
    return *this;
}

SecretAttempt::~SecretAttempt() {
    wipe();
}

void SecretAttempt::wipe() noexcept {
    // Clear the characters in place before the buffer is released, so the secret does not
    // linger in freed memory.
    wipe_text(secret_);
    checked_ = false;
    checked_matches_ = false;
}

bool SecretAttempt::matches(const std::optional<std::string>& current_hash) const {
    if (checked_ && checked_hash_ == current_hash) {
        return checked_matches_;
    }
    return current_hash.has_value() && adm_users::verify_secret(*current_hash, secret_);
}

std::expected<std::optional<std::string>, CoreError> read_secret_hash(store::Connection& connection,
                                                                      const types::Id& user,
                                                                      SignInMethod method) {
    const auto found = VILO_TRY(adm_users::load_user(connection, user));
    if (!found) {
        return std::nullopt;
    }
    return method == SignInMethod::Pin ? std::optional<std::string>(found->pin_hash)
                                       : found->password_hash;
}

std::expected<SessionRecord, CoreError> sign_in(engine::Engine& engine, store::Connection& writer,
                                                const types::Id& user, SignInMethod method,
                                                const SecretAttempt& secret) {
    using Value = std::expected<SessionRecord, CoreError>;
    auto outcome = VILO_TRY(write_then_report<Value>(
        engine, writer, user, [&](engine::WriteContext& ctx) -> engine::CommandResult<Value> {
            store::Connection& c = ctx.connection();
            const std::int64_t now = engine_now(engine);
            SecretVerdict verdict = VILO_TRY(check_secret(c, user, method, secret, now));
            if (auto refusal = verdict.refusal()) {
                return std::pair{Value(std::unexpect, std::move(*refusal)),
                                 std::move(verdict.drafts)};
            }
            const SessionRecord record{types::new_id(), user, verdict.user.role_id, now,
                                       verdict.user.pin_must_change};
            VILO_TRY(
                c.execute("INSERT INTO sessions(id, user_id, started_at, last_activity_at, state) "
                          "VALUES (?1, ?2, ?3, ?3, 'active')",
                          record.session_id, user, now));
            Drafts drafts;
            drafts.push_back(VILO_TRY(encode_signed_in(user, engine.device_id(), method)));
            return std::pair{Value(record), std::move(drafts)};
        }));
    return outcome;
}

std::expected<perm::OverrideProof, CoreError> verify_approver_pin(engine::Engine& engine,
                                                                  store::Connection& writer,
                                                                  const types::Id& approver,
                                                                  std::string_view permission,
                                                                  const SecretAttempt& pin) {
    using Value = std::expected<perm::OverrideProof, CoreError>;
    auto outcome = VILO_TRY(write_then_report<Value>(
        engine, writer, approver, [&](engine::WriteContext& ctx) -> engine::CommandResult<Value> {
            store::Connection& c = ctx.connection();
            const std::int64_t now = engine_now(engine);
            SecretVerdict verdict =
                VILO_TRY(check_secret(c, approver, SignInMethod::Pin, pin, now));
            if (auto refusal = verdict.refusal()) {
                return std::pair{Value(std::unexpect, std::move(*refusal)),
                                 std::move(verdict.drafts)};
            }
            if (!VILO_TRY(perm::role_permission_value(c, verdict.user.role_id, permission))) {
                return std::unexpected(CoreError::forbidden(std::string(permission)));
            }
            return std::pair{Value(detail::ApprovalIssuer::issue(approver, permission, now)),
                             Drafts{}};
        }));
    return outcome;
}

namespace {

// The new PIN's rule, checked before the write against the current PIN as typed, and its hash
// when it was made beforehand.
struct NewPinWork {
    std::expected<void, CoreError> rule;
    std::optional<std::expected<std::string, CoreError>> hash;
};

std::expected<void, CoreError> run_change_own_pin(engine::Engine& engine, store::Connection& writer,
                                                  const perm::Actor& actor,
                                                  const SecretAttempt& current_pin,
                                                  const adm_users::SecretText& new_pin,
                                                  NewPinWork work) {
    using Value = std::expected<void, CoreError>;
    const types::Id& user_id = actor.user_id;
    Value outcome = VILO_TRY(write_then_report<Value>(
        engine, writer, user_id, [&](engine::WriteContext& ctx) -> engine::CommandResult<Value> {
            store::Connection& c = ctx.connection();
            const auto user = VILO_TRY(adm_users::load_user(c, user_id));
            if (!user) {
                return std::unexpected(CoreError::not_found("user"));
            }
            SecretVerdict verdict = VILO_TRY(
                judge_secret(c, user_id, current_pin, engine_now(engine),
                             [&]() -> std::expected<std::optional<std::string>, CoreError> {
                                 return user->pin_hash;
                             }));
            switch (verdict.kind) {
                case SecretVerdict::Kind::Locked:
                    return std::pair{Value(std::unexpect, CoreError::LockedOut{verdict.until}),
                                     std::move(verdict.drafts)};
                case SecretVerdict::Kind::Wrong:
                    return std::pair{
                        Value(std::unexpect, CoreError::validation("current PIN is wrong")),
                        std::move(verdict.drafts)};
                case SecretVerdict::Kind::Match:
                    break;
            }
            // The cleared failure count is kept even when the new PIN is refused.
            if (!work.rule) {
                return std::pair{Value(std::unexpect, std::move(work.rule).error()), Drafts{}};
            }
            if (!work.hash) {
                work.hash = adm_users::hash_secret(new_pin.view(), adm_users::kPinHashCost);
            }
            const std::string hash = VILO_TRY(std::move(*work.hash));
            Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(adm_users::kUserPinChangedKind,
                                                         records::UserPinChanged{user_id, hash})));
            return std::pair{Value(), std::move(drafts)};
        }));
    return outcome;
}

NewPinWork new_pin_rule(const adm_users::SecretText& current_pin,
                        const adm_users::SecretText& new_pin) {
    return NewPinWork{adm_users::validate_pin(new_pin.view(), current_pin.view()), std::nullopt};
}

}  // namespace

std::expected<void, CoreError> change_own_pin(engine::Engine& engine, store::Connection& writer,
                                              const perm::Actor& actor,
                                              adm_users::SecretText current_pin,
                                              adm_users::SecretText new_pin) {
    NewPinWork work = new_pin_rule(current_pin, new_pin);
    const SecretAttempt attempt(std::string(current_pin.view()));
    return run_change_own_pin(engine, writer, actor, attempt, new_pin, std::move(work));
}

std::expected<void, CoreError> change_own_pin(const store::Store& store, engine::Engine& engine,
                                              perm::Actor actor, adm_users::SecretText current_pin,
                                              adm_users::SecretText new_pin) {
    auto hash = VILO_TRY(store
                             .read([user = actor.user_id](store::Connection& c) {
                                 return read_secret_hash(c, user, SignInMethod::Pin);
                             })
                             .wait());
    NewPinWork work = new_pin_rule(current_pin, new_pin);
    SecretAttempt attempt = SecretAttempt::checked(std::string(current_pin.view()), hash);
    // The new PIN is hashed beforehand only when the change looks set to go through.
    if (work.rule && attempt.matches(hash)) {
        work.hash = adm_users::hash_secret(new_pin.view(), adm_users::kPinHashCost);
    }
    return store
        .write([&engine, actor = std::move(actor), attempt = std::move(attempt),
                new_pin = std::move(new_pin),
                work = std::move(work)](store::Connection& c) mutable {
            return run_change_own_pin(engine, c, actor, attempt, new_pin, std::move(work));
        })
        .wait();
}

std::expected<void, CoreError> close_session(engine::Engine& engine, store::Connection& writer,
                                             const types::Id& session, const types::Id& user,
                                             SignOutReason reason, bool end) {
    VILO_TRY(engine::engine_write(
        engine, writer, user,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            store::Connection& c = ctx.connection();
            // The sign-out is recorded under `user`, so the session must be theirs.
            VILO_TRY(c.execute("UPDATE sessions SET state = ?2 WHERE id = ?1 AND user_id = ?3",
                               session, end ? "ended" : "locked", user));
            if (c.changes() == 0) {
                return std::unexpected(CoreError::not_found("session"));
            }
            Drafts drafts;
            drafts.push_back(VILO_TRY(encode_signed_out(user, reason)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::expected<SessionRecord, CoreError> sign_in(const store::Store& store, engine::Engine& engine,
                                                types::Id user, SignInMethod method,
                                                std::string secret) {
    auto hash = VILO_TRY(store
                             .read([user, method](store::Connection& c) {
                                 return read_secret_hash(c, user, method);
                             })
                             .wait());
    return store
        .write([&engine, user, method, attempt = SecretAttempt::checked(std::move(secret), hash)](
                   store::Connection& c) { return sign_in(engine, c, user, method, attempt); })
        .wait();
}

std::expected<perm::OverrideProof, CoreError> verify_approver_pin(const store::Store& store,
                                                                  engine::Engine& engine,
                                                                  types::Id approver,
                                                                  std::string permission,
                                                                  std::string pin) {
    auto hash = VILO_TRY(store
                             .read([approver](store::Connection& c) {
                                 return read_secret_hash(c, approver, SignInMethod::Pin);
                             })
                             .wait());
    return store
        .write([&engine, approver, permission = std::move(permission),
                attempt = SecretAttempt::checked(std::move(pin), hash)](store::Connection& c) {
            return verify_approver_pin(engine, c, approver, permission, attempt);
        })
        .wait();
}

std::expected<std::vector<SignInTile>, CoreError> list_sign_in_users(store::Connection& connection,
                                                                     std::int64_t now) {
    const auto users = VILO_TRY(adm_users::list_active_users(connection, false));
    std::vector<SignInTile> tiles;
    tiles.reserve(users.size());
    for (const adm_users::UserRecord& user : users) {
        SignInTile tile;
        tile.user_id = user.id;
        tile.display_name = user.display_name;
        tile.initials = user.initials;
        tile.role_name = VILO_TRY(connection.query_value<std::string>(
                                      "SELECT name FROM roles WHERE id = ?1", user.role_id))
                             .value_or("");
        const Attempts attempts = VILO_TRY(read_attempts(connection, user.id));
        tile.locked = attempts.locked_until && *attempts.locked_until > now;
        if (tile.locked) {
            tile.locked_until = attempts.locked_until;
        }
        tile.password_allowed =
            VILO_TRY(perm::role_permission_value(connection, user.role_id, kPasswordPermission));
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

std::expected<std::vector<ApproverEntry>, CoreError> list_approvers(store::Connection& connection,
                                                                    std::string_view permission) {
    const auto users = VILO_TRY(adm_users::list_active_users(connection, false));
    std::vector<ApproverEntry> approvers;
    for (const adm_users::UserRecord& user : users) {
        if (VILO_TRY(perm::role_permission_value(connection, user.role_id, permission))) {
            approvers.push_back({user.id, user.display_name});
        }
    }
    return approvers;
}

std::expected<std::uint16_t, CoreError> auto_lock_minutes(store::Connection& connection,
                                                          const types::Id& user) {
    const auto found = VILO_TRY(adm_users::load_user(connection, user));
    if (!found) {
        return std::unexpected(CoreError::not_found("user"));
    }
    const std::string preset =
        VILO_TRY(connection.query_value<std::optional<std::string>>(
                     "SELECT preset FROM roles WHERE id = ?1", found->role_id))
            .value_or(std::nullopt)
            .value_or("cashier");
    if (preset == "owner" && found->auto_lock_min) {
        return *found->auto_lock_min;
    }
    const auto setting = VILO_TRY(adm_settings::read_setting_json<std::uint16_t>(
        connection, "shl.autolock_minutes." + preset));
    if (setting) {
        return *setting;
    }
    if (preset == "owner") {
        return kOwnerAutoLockMinutes;
    }
    return preset == "manager" ? kManagerAutoLockMinutes : kOtherAutoLockMinutes;
}

std::expected<bool, CoreError> auto_lock_due(store::Connection& connection,
                                             const types::Id& session, const types::Id& user,
                                             std::int64_t now) {
    const std::uint16_t minutes = VILO_TRY(auto_lock_minutes(connection, user));
    if (minutes == 0) {
        return false;
    }
    const auto last = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT last_activity_at FROM sessions WHERE id = ?1", session));
    if (!last) {
        return std::unexpected(CoreError::not_found("session"));
    }
    const std::int64_t idle = now > *last ? now - *last : 0;
    return idle >= std::int64_t{minutes} * 60'000;
}

std::expected<void, CoreError> touch_session(store::Connection& connection,
                                             const types::Id& session, std::int64_t now) {
    VILO_TRY(connection.execute("UPDATE sessions SET last_activity_at = ?2 WHERE id = ?1", session,
                                now));
    return {};
}

}  // namespace vilo::core::session
