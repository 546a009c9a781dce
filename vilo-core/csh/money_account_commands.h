// Creating and editing money accounts and setting an opening balance, as operations.
//
// Each command is one engine write under "csh.account.manage" that appends one operation:
// `csh.account.created`, `csh.account.updated` or `csh.account.opening_set`. The first failing
// check ends a command and nothing is appended. An opening is stored as the difference to the
// account's balance (the sum of its earlier openings, since no other movement may exist yet),
// so setting the same opening again appends nothing.
//
// The projection creates an account once (a replayed create leaves the row as it is), takes
// an edit only when its clock is later than the row's (so the edit with the latest clock wins
// whatever order edits arrive in), and books an opening as a movement whose id travels in the
// payload. An edit or opening that arrives before its account's create waits for
// "money_account:" and the account id, which the create releases.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/money_account_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

inline constexpr std::string_view kAccountManagePermission = "csh.account.manage";

// Permission "csh.account.manage", schema 1, audited; classes 0, 1 and 2.
extern const engine::OpKind kAccountCreatedOp;
extern const engine::OpKind kAccountUpdatedOp;
extern const engine::OpKind kOpeningSetOp;

struct AccountInput {
    money::AccountKind kind = money::AccountKind::Safe;
    std::string name;
    // Absent means the company currency.
    std::optional<std::string> currency;
    std::string bank_name;
    std::string bank_branch;
    std::string bank_account_no;
    std::optional<std::string> provider_kind;
};

struct AccountEdit {
    std::string name;
    std::string bank_name;
    std::string bank_branch;
    std::string bank_account_no;
    std::optional<std::string> provider_kind;
    bool active = true;
};

// "money_account:" and the account id's text.
std::string account_entity_key(const types::Id& account_id);

// The name trimmed of white space, or `Validation` "csh-err-account-name" when nothing is left.
std::expected<std::string, CoreError> csh_account_name(std::string_view text);

// A card account's provider defaults to "card_acquirer"; a card or wallet provider must be
// exactly "card_acquirer", "mobile_money" or "qr" (a wallet must have one), else `Validation`
// "csh-err-provider"; every other kind has none, whatever was given.
std::expected<std::optional<std::string>, CoreError> csh_normalise_provider_kind(
    money::AccountKind kind, const std::optional<std::string>& provider);

std::expected<engine::OpDraft, CoreError> encode_account_created(
    const records::AccountCreated& record);
std::expected<engine::OpDraft, CoreError> encode_account_updated(
    const records::AccountUpdated& record);
std::expected<engine::OpDraft, CoreError> encode_opening_set(const records::OpeningSet& record);

// Checks in order: the permission, the name, not "Cheques in hand" ("csh-err-cheques-account"),
// not a register ("csh-err-register-kind"), the company currency ("csh-err-currency"), the
// provider. Returns the new account's id.
std::expected<types::Id, CoreError> csh_create_money_account(engine::Engine& engine,
                                                             store::Connection& connection,
                                                             const perm::Actor& actor,
                                                             const AccountInput& input);

// Checks in order: the permission, the account (`NotFound` "account"), the name, a built-in
// account or a register kept active ("csh-err-seeded"), the provider of the stored kind.
std::expected<void, CoreError> csh_update_money_account(engine::Engine& engine,
                                                        store::Connection& connection,
                                                        const perm::Actor& actor,
                                                        const types::Id& account_id,
                                                        const AccountEdit& edit);

// Checks in order: the permission, the account, not "Cheques in hand", no movement but
// openings yet ("csh-err-opening-after-movements"), not below zero unless a bank account
// ("csh-err-amount"). Appends nothing when the balance already equals `amount`.
std::expected<void, CoreError> csh_set_account_opening(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const types::Id& account_id,
                                                       types::Money amount, std::uint64_t date_ms);

class MoneyAccountProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // The money component's reset already empties these rows.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// The three kinds, then the projection.
void register_account_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
