// Transfers, their reversal and their projection.

#include "vilo-core/csh/transfer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/csh/cash_write.h"
#include "vilo-core/csh/negative_cash_guard.h"
#include "vilo-core/doc/document.h"
#include "vilo-core/doc/document_projection.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-core/records/cash_transfer.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/stock/derive_id.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

using money::AccountKind;

constexpr std::int64_t kPostedRank = 30;
constexpr std::int64_t kReversedRank = 80;

CoreError invalid(std::string key) {
    return CoreError::validation(std::move(key));
}

std::expected<engine::OpDraft, CoreError> posting(engine::WriteContext& ctx,
                                                  const perm::Actor& actor, const types::Id& doc_id,
                                                  const TransferRequest& request,
                                                  bool confirm_negative, std::int32_t year,
                                                  std::uint32_t month) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(perm::require_permission(connection, actor, kTransferPermission));
    if (request.amount.raw() < 1) {
        return std::unexpected(invalid("csh-err-amount"));
    }
    if (request.from == request.to) {
        return std::unexpected(invalid("csh-err-same-account"));
    }
    const money::MoneyAccount from = VILO_TRY(csh_load_transfer_account(connection, request.from));
    const money::MoneyAccount to = VILO_TRY(csh_load_transfer_account(connection, request.to));
    if (from.kind == AccountKind::Cheques || to.kind == AccountKind::Cheques) {
        return std::unexpected(invalid("csh-err-cheques-account"));
    }
    if (!from.active || !to.active) {
        return std::unexpected(invalid("csh-err-inactive"));
    }
    if (from.currency != to.currency) {
        return std::unexpected(invalid("csh-err-currency-mismatch"));
    }
    const bool from_till = VILO_TRY(csh_check_register_pc(from, ctx.device_id()));
    const bool to_till = VILO_TRY(csh_check_register_pc(to, ctx.device_id()));
    std::optional<types::Id> shift_id;
    if (from_till || to_till) {
        const auto shift = VILO_TRY(pos_shift::pos_find_open_shift(connection, ctx.device_id()));
        if (shift) {
            shift_id = shift->id;
        }
    }
    VILO_TRY(negative_cash_guard(connection, from, request.amount, confirm_negative));
    const auto company = VILO_TRY(adm_company::load_company_profile(connection));
    const numbering::AllocatedNumber number = VILO_TRY(numbering::allocate_document_number(
        ctx, kTransferDocType, ctx.device_id(), year, month, company.fy_start_month));
    return engine::make_draft(
        kTransferPostedOp,
        records::TransferPosted{doc_id, number.number, number.period_key, number.sequence,
                                request.from, request.to, request.amount, request.date_ms,
                                trimmed(request.slip_ref), trimmed(request.note), shift_id});
}

// A reversal that moves a till's cash must happen in the shift the transfer was made in, on
// that till's PC.
std::expected<void, CoreError> check_reversal_shift(store::Connection& connection,
                                                    const types::DeviceId& this_pc,
                                                    const TransferView& transfer,
                                                    const money::MoneyAccount& from,
                                                    const money::MoneyAccount& to) {
    const auto elsewhere = [&](const money::MoneyAccount& account) {
        return account.kind == AccountKind::CashRegister && account.device_id != this_pc;
    };
    if (from.kind != AccountKind::CashRegister && to.kind != AccountKind::CashRegister) {
        return {};
    }
    if (elsewhere(from) || elsewhere(to)) {
        return std::unexpected(invalid("csh-err-reverse-register"));
    }
    const auto open = VILO_TRY(pos_shift::pos_find_open_shift(connection, this_pc));
    const std::optional<types::Id> open_id =
        open ? std::optional<types::Id>(open->id) : std::nullopt;
    if (transfer.shift_id != open_id) {
        return std::unexpected(invalid("csh-err-reverse-register"));
    }
    return {};
}

std::expected<engine::OpDraft, CoreError> reversal(engine::WriteContext& ctx,
                                                   const perm::Actor& actor,
                                                   const TransferReverseRequest& request,
                                                   bool confirm_negative) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(perm::require_permission(connection, actor, kTransferPermission));
    const auto transfer = VILO_TRY(csh_load_transfer(connection, request.doc_id));
    if (!transfer) {
        return std::unexpected(CoreError::not_found("transfer"));
    }
    if (transfer->status == "reversed") {
        return std::unexpected(invalid("csh-err-already-reversed"));
    }
    const money::MoneyAccount from =
        VILO_TRY(csh_load_transfer_account(connection, transfer->from));
    const money::MoneyAccount to = VILO_TRY(csh_load_transfer_account(connection, transfer->to));
    VILO_TRY(check_reversal_shift(connection, ctx.device_id(), *transfer, from, to));
    std::string reason = trimmed(request.reason);
    if (reason.empty()) {
        return std::unexpected(invalid("csh-err-reason"));
    }
    VILO_TRY(negative_cash_guard(connection, to, transfer->amount, confirm_negative));
    return engine::make_draft(kTransferReversedOp,
                              records::TransferReversed{request.doc_id, std::move(reason)});
}

std::string transfer_extra_json(const records::TransferPosted& posted) {
    nlohmann::ordered_json extra;
    extra["from"] = posted.from_account.text();
    extra["to"] = posted.to_account.text();
    extra["slip_ref"] = posted.slip_ref;
    return extra.dump();
}

std::expected<engine::ProjectionOutcome, CoreError> apply_posted(engine::WriteContext& ctx,
                                                                 const oplog::Envelope& op) {
    const auto posted = VILO_TRY(engine::read_op_payload<records::TransferPosted>(op));
    store::Connection& connection = ctx.connection();
    VILO_TRY(numbering::bump_number_series(ctx, kTransferDocType, op.device_id, posted.period_key,
                                           posted.seq));
    const auto company = VILO_TRY(adm_company::load_company_profile(connection));
    doc::DocumentHead head;
    head.id = posted.doc_id;
    head.doc_type = std::string(kTransferDocType);
    head.number = posted.number;
    head.device_id = op.device_id;
    head.status = "posted";
    head.status_rank = kPostedRank;
    head.doc_date = static_cast<std::int64_t>(posted.date_ms);
    head.currency = company.currency;
    head.subtotal = posted.amount;
    head.total = posted.amount;
    head.paid_total = posted.amount;
    if (!posted.note.empty()) {
        head.notes = posted.note;
    }
    head.extra_json = transfer_extra_json(posted);
    head.created_by = op.actor_user_id;
    head.cashier_id = op.actor_user_id;
    head.shift_id = posted.shift_id;
    if (VILO_TRY(doc::insert_document_projection(connection, head, {}, op.hlc))) {
        const std::array<money::MoneyMovement, 2> movements = {{
            {stock::derive_id(posted.doc_id, "out"), posted.from_account,
             VILO_TRY(posted.amount.checked_neg()), "transfer_out", posted.doc_id},
            {stock::derive_id(posted.doc_id, "in"), posted.to_account, posted.amount, "transfer_in",
             posted.doc_id},
        }};
        VILO_TRY(money::csh_insert_money_movement(connection, op, movements,
                                                  static_cast<std::int64_t>(posted.date_ms)));
    }
    return engine::ProjectionOutcome::release(doc::document_entity_key(posted.doc_id));
}

std::expected<engine::ProjectionOutcome, CoreError> apply_reversed(engine::WriteContext& ctx,
                                                                   const oplog::Envelope& op) {
    const auto reversed = VILO_TRY(engine::read_op_payload<records::TransferReversed>(op));
    store::Connection& connection = ctx.connection();
    const auto transfer = VILO_TRY(csh_load_transfer(connection, reversed.id));
    if (!transfer) {
        return engine::ProjectionOutcome::wait(doc::document_entity_key(reversed.id));
    }
    VILO_TRY(doc::set_document_status(connection, reversed.id, "reversed", kReversedRank, op.hlc,
                                      op.actor_user_id, reversed.text));
    // The status moved with whichever reversal came first here; the document's clock is that
    // of the earlier reversal everywhere, like its movements.
    VILO_TRY(connection.execute(
        "UPDATE documents SET version_hlc = ?2 WHERE id = ?1 AND status = 'reversed'\n"
        "    AND version_hlc > ?2",
        reversed.id, op.hlc));
    const types::Id out = stock::derive_id(reversed.id, "rev-out");
    const types::Id in = stock::derive_id(reversed.id, "rev-in");
    // Of two reversals made apart, the movements of the earlier clock stay everywhere.
    VILO_TRY(connection.execute("DELETE FROM money_movements WHERE id IN (?1, ?2) AND hlc > ?3",
                                out, in, op.hlc));
    const std::array<money::MoneyMovement, 2> movements = {{
        {out, transfer->from, transfer->amount, "transfer_out_reversed", reversed.id},
        {in, transfer->to, VILO_TRY(transfer->amount.checked_neg()), "transfer_in_reversed",
         reversed.id},
    }};
    VILO_TRY(money::csh_insert_money_movement(connection, op, movements,
                                              static_cast<std::int64_t>(op.hlc.wall_ms)));
    return engine::ProjectionOutcome::applied();
}

std::expected<types::Id, CoreError> account_of(const nlohmann::json& extra, std::string_view key) {
    const auto found = extra.find(key);
    if (found != extra.end() && found->is_string()) {
        if (auto id = types::parse_id(found->get_ref<const std::string&>())) {
            return *id;
        }
    }
    return std::unexpected(CoreError::not_found("transfer " + std::string(key)));
}

}  // namespace

const engine::OpKind kTransferPostedOp{kTransferPermission, records::kTransferPostedKind, 1, true,
                                       &engine::describe_record<records::TransferPosted>};
const engine::OpKind kTransferReversedOp{kTransferPermission, records::kTransferReversedKind, 1,
                                         true, &engine::describe_record<records::TransferReversed>};

std::expected<types::Id, CoreError> csh_post_transfer(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const TransferRequest& request, bool confirm_negative, std::int32_t year, std::uint32_t month) {
    const types::Id doc_id = types::new_id();
    VILO_TRY(write_cash_ops(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<engine::Drafts, CoreError> {
            engine::Drafts drafts;
            drafts.push_back(
                VILO_TRY(posting(ctx, actor, doc_id, request, confirm_negative, year, month)));
            return drafts;
        }));
    return doc_id;
}

std::expected<void, CoreError> csh_reverse_transfer(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const TransferReverseRequest& request,
                                                    bool confirm_negative) {
    return write_cash_ops(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<engine::Drafts, CoreError> {
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(reversal(ctx, actor, request, confirm_negative)));
            return drafts;
        });
}

std::expected<std::optional<TransferView>, CoreError> csh_load_transfer(
    store::Connection& connection, const types::Id& doc_id) {
    const auto head = VILO_TRY(doc::read_document_head(connection, doc_id));
    if (!head || head->doc_type != kTransferDocType) {
        return std::optional<TransferView>();
    }
    const nlohmann::json extra =
        nlohmann::json::parse(head->extra_json.value_or(""), nullptr, false);
    TransferView view;
    view.id = doc_id;
    view.number = head->number;
    view.from = VILO_TRY(account_of(extra, "from"));
    view.to = VILO_TRY(account_of(extra, "to"));
    view.amount = head->total;
    view.doc_date = head->doc_date;
    if (extra.is_object()) {
        const auto slip = extra.find("slip_ref");
        if (slip != extra.end() && slip->is_string()) {
            view.slip_ref = slip->get<std::string>();
        }
    }
    view.notes = head->notes;
    view.status = head->status;
    view.shift_id = head->shift_id;
    return std::optional<TransferView>(std::move(view));
}

std::expected<money::MoneyAccount, CoreError> csh_load_transfer_account(
    store::Connection& connection, const types::Id& account_id) {
    auto account = VILO_TRY(money::csh_load_money_account(connection, account_id));
    if (!account) {
        return std::unexpected(CoreError::not_found("account"));
    }
    return std::move(*account);
}

std::expected<bool, CoreError> csh_check_register_pc(const money::MoneyAccount& account,
                                                     const types::DeviceId& this_pc) {
    if (account.kind != AccountKind::CashRegister) {
        return false;
    }
    if (account.device_id == this_pc) {
        return true;
    }
    return std::unexpected(invalid("csh-err-register-elsewhere"));
}

std::vector<std::string_view> TransferProjection::kinds() const {
    return {records::kTransferPostedKind, records::kTransferReversedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> TransferProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kTransferPostedKind) {
        return apply_posted(ctx, op);
    }
    return apply_reversed(ctx, op);
}

std::expected<void, CoreError> TransferProjection::reset(engine::WriteContext& ctx) const {
    return doc::delete_documents_of_type(ctx.connection(), kTransferDocType);
}

void register_transfer_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kTransferPostedOp);
    registry.register_op_kind(kTransferReversedOp);
    registry.add_projection(std::make_shared<TransferProjection>());
}

}  // namespace vilo::core::csh
