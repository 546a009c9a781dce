// The money account commands and their projection.

#include "vilo-core/csh/money_account_commands.h"

#include <memory>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/csh/cash_write.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

using money::AccountKind;

CoreError invalid(std::string key) {
    return CoreError::validation(std::move(key));
}

std::expected<money::MoneyAccount, CoreError> load_account(store::Connection& connection,
                                                           const types::Id& id) {
    auto account = VILO_TRY(money::csh_load_money_account(connection, id));
    if (!account) {
        return std::unexpected(CoreError::not_found("account"));
    }
    return std::move(*account);
}

std::expected<engine::OpDraft, CoreError> created(engine::WriteContext& ctx,
                                                  const perm::Actor& actor, const types::Id& id,
                                                  const AccountInput& input) {
    VILO_TRY(perm::require_permission(ctx.connection(), actor, kAccountManagePermission));
    std::string name = VILO_TRY(csh_account_name(input.name));
    if (input.kind == AccountKind::Cheques) {
        return std::unexpected(invalid("csh-err-cheques-account"));
    }
    if (input.kind == AccountKind::CashRegister) {
        return std::unexpected(invalid("csh-err-register-kind"));
    }
    const auto company = VILO_TRY(adm_company::load_company_profile(ctx.connection()));
    std::string currency = input.currency.value_or(company.currency);
    if (currency != company.currency) {
        return std::unexpected(invalid("csh-err-currency"));
    }
    records::AccountCreated record{id,
                                   std::string(money::account_kind_text(input.kind)),
                                   std::move(name),
                                   std::move(currency),
                                   trimmed(input.bank_name),
                                   trimmed(input.bank_branch),
                                   trimmed(input.bank_account_no),
                                   {}};
    record.provider_kind = VILO_TRY(csh_normalise_provider_kind(input.kind, input.provider_kind));
    return encode_account_created(record);
}

std::expected<engine::OpDraft, CoreError> updated(engine::WriteContext& ctx,
                                                  const perm::Actor& actor, const types::Id& id,
                                                  const AccountEdit& edit) {
    VILO_TRY(perm::require_permission(ctx.connection(), actor, kAccountManagePermission));
    const money::MoneyAccount account = VILO_TRY(load_account(ctx.connection(), id));
    std::string name = VILO_TRY(csh_account_name(edit.name));
    if (!edit.active && (account.seeded || account.kind == AccountKind::CashRegister)) {
        return std::unexpected(invalid("csh-err-seeded"));
    }
    records::AccountUpdated record{id,
                                   std::move(name),
                                   trimmed(edit.bank_name),
                                   trimmed(edit.bank_branch),
                                   trimmed(edit.bank_account_no),
                                   {},
                                   edit.active};
    record.provider_kind = VILO_TRY(csh_normalise_provider_kind(account.kind, edit.provider_kind));
    return encode_account_updated(record);
}

std::expected<engine::Drafts, CoreError> opening(engine::WriteContext& ctx,
                                                 const perm::Actor& actor, const types::Id& id,
                                                 types::Money amount, std::uint64_t date_ms) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(perm::require_permission(connection, actor, kAccountManagePermission));
    const money::MoneyAccount account = VILO_TRY(load_account(connection, id));
    if (account.kind == AccountKind::Cheques) {
        return std::unexpected(invalid("csh-err-cheques-account"));
    }
    const auto others = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM money_movements WHERE account_id = ?1 AND kind != 'opening'", id));
    if (others.value_or(0) > 0) {
        return std::unexpected(invalid("csh-err-opening-after-movements"));
    }
    if (amount.raw() < 0 && account.kind != AccountKind::Bank) {
        return std::unexpected(invalid("csh-err-amount"));
    }
    const types::Money difference = VILO_TRY(amount.checked_sub(account.balance));
    engine::Drafts drafts;
    if (difference.raw() != 0) {
        drafts.push_back(VILO_TRY(
            encode_opening_set(records::OpeningSet{id, types::new_id(), difference, date_ms})));
    }
    return drafts;
}

std::expected<engine::ProjectionOutcome, CoreError> apply_created(engine::WriteContext& ctx,
                                                                  const oplog::Envelope& op) {
    const auto account = VILO_TRY(engine::read_op_payload<records::AccountCreated>(op));
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO money_accounts(id, kind, name, currency, bank_name, bank_branch,\n"
        "    bank_account_no, provider_kind, updated_hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
        "?9)",
        account.account_id, account.kind, account.name, account.currency, account.bank_name,
        account.bank_branch, account.bank_account_no, account.provider_kind, op.hlc));
    return engine::ProjectionOutcome::release(account_entity_key(account.account_id));
}

std::expected<engine::ProjectionOutcome, CoreError> apply_updated(engine::WriteContext& ctx,
                                                                  const oplog::Envelope& op) {
    const auto edit = VILO_TRY(engine::read_op_payload<records::AccountUpdated>(op));
    if (!VILO_TRY(money::csh_money_account_exists(ctx.connection(), edit.account_id))) {
        return engine::ProjectionOutcome::wait(account_entity_key(edit.account_id));
    }
    VILO_TRY(ctx.connection().execute(
        "UPDATE money_accounts SET name = ?2, bank_name = ?3, bank_branch = ?4,\n"
        "    bank_account_no = ?5, provider_kind = ?6, active = ?7, updated_hlc = ?8\n"
        "    WHERE id = ?1 AND (updated_hlc IS NULL OR updated_hlc < ?8)",
        edit.account_id, edit.name, edit.bank_name, edit.bank_branch, edit.bank_account_no,
        edit.provider_kind, edit.active, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<engine::ProjectionOutcome, CoreError> apply_opening(engine::WriteContext& ctx,
                                                                  const oplog::Envelope& op) {
    const auto opening = VILO_TRY(engine::read_op_payload<records::OpeningSet>(op));
    if (!VILO_TRY(money::csh_money_account_exists(ctx.connection(), opening.account_id))) {
        return engine::ProjectionOutcome::wait(account_entity_key(opening.account_id));
    }
    const money::MoneyMovement movement{opening.movement_id, opening.account_id, opening.amount,
                                        "opening", std::nullopt};
    VILO_TRY(money::csh_insert_money_movement(ctx.connection(), op, {&movement, 1},
                                              static_cast<std::int64_t>(opening.date_ms)));
    return engine::ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kAccountCreatedOp{kAccountManagePermission, records::kAccountCreatedKind, 1,
                                       true, &engine::describe_record<records::AccountCreated>};
const engine::OpKind kAccountUpdatedOp{kAccountManagePermission, records::kAccountUpdatedKind, 1,
                                       true, &engine::describe_record<records::AccountUpdated>};
const engine::OpKind kOpeningSetOp{kAccountManagePermission, records::kOpeningSetKind, 1, true,
                                   &engine::describe_record<records::OpeningSet>};

std::string account_entity_key(const types::Id& account_id) {
    return "money_account:" + account_id.text();
}

std::expected<std::string, CoreError> csh_account_name(std::string_view text) {
    std::string name = trimmed(text);
    if (name.empty()) {
        return std::unexpected(invalid("csh-err-account-name"));
    }
    return name;
}

std::expected<std::optional<std::string>, CoreError> csh_normalise_provider_kind(
    AccountKind kind, const std::optional<std::string>& provider) {
    if (kind != AccountKind::Card && kind != AccountKind::Digital) {
        return std::optional<std::string>();
    }
    if (!provider && kind == AccountKind::Card) {
        return std::optional<std::string>("card_acquirer");
    }
    if (provider &&
        (*provider == "card_acquirer" || *provider == "mobile_money" || *provider == "qr")) {
        return provider;
    }
    return std::unexpected(invalid("csh-err-provider"));
}

std::expected<engine::OpDraft, CoreError> encode_account_created(
    const records::AccountCreated& record) {
    return engine::make_draft(kAccountCreatedOp, record);
}

std::expected<engine::OpDraft, CoreError> encode_account_updated(
    const records::AccountUpdated& record) {
    return engine::make_draft(kAccountUpdatedOp, record);
}

std::expected<engine::OpDraft, CoreError> encode_opening_set(const records::OpeningSet& record) {
    return engine::make_draft(kOpeningSetOp, record);
}

std::expected<types::Id, CoreError> csh_create_money_account(engine::Engine& engine,
                                                             store::Connection& connection,
                                                             const perm::Actor& actor,
                                                             const AccountInput& input) {
    const types::Id id = types::new_id();
    VILO_TRY(
        write_cash_ops(engine, connection, actor,
                       [&](engine::WriteContext& ctx) -> std::expected<engine::Drafts, CoreError> {
                           engine::Drafts drafts;
                           drafts.push_back(VILO_TRY(created(ctx, actor, id, input)));
                           return drafts;
                       }));
    return id;
}

std::expected<void, CoreError> csh_update_money_account(engine::Engine& engine,
                                                        store::Connection& connection,
                                                        const perm::Actor& actor,
                                                        const types::Id& account_id,
                                                        const AccountEdit& edit) {
    return write_cash_ops(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<engine::Drafts, CoreError> {
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(updated(ctx, actor, account_id, edit)));
            return drafts;
        });
}

std::expected<void, CoreError> csh_set_account_opening(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const types::Id& account_id,
                                                       types::Money amount, std::uint64_t date_ms) {
    return write_cash_ops(engine, connection, actor, [&](engine::WriteContext& ctx) {
        return opening(ctx, actor, account_id, amount, date_ms);
    });
}

std::vector<std::string_view> MoneyAccountProjection::kinds() const {
    return {records::kAccountCreatedKind, records::kAccountUpdatedKind, records::kOpeningSetKind};
}

std::expected<engine::ProjectionOutcome, CoreError> MoneyAccountProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kAccountCreatedKind) {
        return apply_created(ctx, op);
    }
    if (op.kind == records::kAccountUpdatedKind) {
        return apply_updated(ctx, op);
    }
    return apply_opening(ctx, op);
}

std::expected<void, CoreError> MoneyAccountProjection::reset(engine::WriteContext&) const {
    return {};
}

void register_account_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kAccountCreatedOp);
    registry.register_op_kind(kAccountUpdatedOp);
    registry.register_op_kind(kOpeningSetOp);
    registry.add_projection(std::make_shared<MoneyAccountProjection>());
}

}  // namespace vilo::core::csh
