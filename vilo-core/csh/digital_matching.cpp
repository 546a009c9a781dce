// Digital payment events, settlement and attention items.

#include "vilo-core/csh/digital_matching.h"

#include <memory>
#include <span>
#include <tuple>

#include "vilo-core/money/money_movements.h"
#include "vilo-core/records/digital_payment_events.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

constexpr std::string_view kEventLabel = "digital";

struct StoredEvent {
    std::string kind;
    types::Hlc hlc;
    std::optional<std::string> provider_txn_ref;
    std::optional<std::string> note;
    bool write_off = false;
    bool expense_cancelled = false;
};

std::int64_t status_rank(std::string_view status) {
    if (status == "void") {
        return 9;
    }
    if (status == "matched") {
        return 20;
    }
    if (status == "disputed") {
        return 30;
    }
    if (status == "resolved") {
        return 40;
    }
    return 10;
}

std::string_view outcome_text(records::DigitalOutcome outcome) {
    switch (outcome) {
        case records::DigitalOutcome::Matched:
            return "matched";
        case records::DigitalOutcome::Refunded:
            return "refunded";
        case records::DigitalOutcome::WrittenOff:
            break;
    }
    return "written_off";
}

std::expected<std::vector<StoredEvent>, CoreError> payment_events(store::Connection& connection,
                                                                  const types::Id& payment_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT e.kind, e.hlc, e.provider_txn_ref, e.note, e.outcome = 'written_off',\n"
        "    COALESCE(x.status = 'cancelled', 0)\n"
        "FROM digital_events e LEFT JOIN documents x ON x.id = e.expense_id\n"
        "WHERE e.payment_id = ?1 ORDER BY e.hlc, e.id",
        [](const store::Statement& row) -> std::expected<StoredEvent, CoreError> {
            return StoredEvent{VILO_TRY(row.column_value<std::string>(0)),
                               VILO_TRY(row.column_value<types::Hlc>(1)),
                               VILO_TRY(row.column_value<std::optional<std::string>>(2)),
                               VILO_TRY(row.column_value<std::optional<std::string>>(3)),
                               VILO_TRY(row.column_value<std::optional<bool>>(4)).value_or(false),
                               VILO_TRY(row.column_value<bool>(5))};
        },
        payment_id);
}

std::expected<void, CoreError> settle_each(store::Connection& connection, std::string_view sql,
                                           const types::Id& key) {
    const auto payments = VILO_TRY(store::read_rows<CoreError>(
        connection, sql,
        [](const store::Statement& row) -> std::expected<types::Id, CoreError> {
            return VILO_TRY(row.column_value<types::Id>(0));
        },
        key));
    for (const types::Id& payment : payments) {
        VILO_TRY(csh_digital_settle(connection, payment));
    }
    return {};
}

attention::AttentionItem digital_item(std::string key,
                                      std::vector<std::pair<std::string, std::string>> args,
                                      std::string route, std::optional<std::uint32_t> count,
                                      std::uint8_t level) {
    return attention::AttentionItem{std::move(args), std::move(route),
                                    count,           std::string(attention::kAreaCash),
                                    std::move(key),  level};
}

}  // namespace

const engine::OpKind kDigitalMatchedOp{kDigitalMatchPermission, records::kDigitalMatchedKind, 1,
                                       true, &engine::describe_record<records::DigitalMatched>};
const engine::OpKind kDigitalDisputedOp{kDigitalMatchPermission, records::kDigitalDisputedKind, 1,
                                        true, &engine::describe_record<records::DigitalDisputed>};
const engine::OpKind kDigitalResolvedOp{kDigitalMatchPermission, records::kDigitalResolvedKind, 1,
                                        true, &engine::describe_record<records::DigitalResolved>};

types::Id digital_event_id(const types::Id& payment_id, const types::Hlc& hlc) {
    const std::span<const std::uint8_t> label(
        reinterpret_cast<const std::uint8_t*>(kEventLabel.data()), kEventLabel.size());
    return money::id_from_hash({label, payment_id.bytes(), types::encode_hlc(hlc)});
}

std::expected<void, CoreError> csh_digital_record_event(store::Connection& connection,
                                                        const types::Id& payment_id,
                                                        const oplog::Envelope& op,
                                                        const DigitalEvent& event) {
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO digital_events(id, payment_id, kind, hlc, user_id,\n"
        "    provider_txn_ref, note, reason, outcome, expense_id)\n"
        "    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        digital_event_id(payment_id, op.hlc), payment_id, event.kind, op.hlc, op.actor_user_id,
        event.provider_txn_ref, event.note, event.reason, event.outcome, event.expense_id));
    return csh_digital_settle(connection, payment_id);
}

std::expected<void, CoreError> csh_digital_settle(store::Connection& connection,
                                                  const types::Id& payment_id) {
    store::Statement document = VILO_TRY(connection.prepare(
        "SELECT d.status FROM digital_payments p LEFT JOIN documents d ON d.id = p.source_doc_id\n"
        "    WHERE p.id = ?1"));
    VILO_TRY(document.bind_all(payment_id));
    if (!VILO_TRY(document.step())) {
        return {};
    }
    const auto document_status = VILO_TRY(document.column_value<std::optional<std::string>>(0));
    document.reset();
    const auto events = VILO_TRY(payment_events(connection, payment_id));

    std::vector<const StoredEvent*> live_write_offs;
    const StoredEvent* last_matched = nullptr;
    std::string status = "unmatched";
    for (const StoredEvent& event : events) {
        if (event.write_off && !event.expense_cancelled) {
            live_write_offs.push_back(&event);
        }
        if (event.kind == "matched") {
            last_matched = &event;
        }
        const bool cancelled_write_off = event.write_off && event.expense_cancelled;
        if (!cancelled_write_off &&
            (event.kind == "matched" || event.kind == "disputed" || event.kind == "resolved") &&
            status_rank(event.kind) > status_rank(status)) {
            status = event.kind;
        }
    }
    std::optional<types::Hlc> conflict;
    if (document_status == "cancelled" || document_status == "voided") {
        status = "void";
        if (!live_write_offs.empty()) {
            conflict = live_write_offs[0]->hlc;
        }
    } else if (live_write_offs.size() >= 2) {
        conflict = live_write_offs[1]->hlc;
    }
    VILO_TRY(connection.execute(
        "UPDATE digital_payments SET status = ?2, status_rank = ?3, provider_txn_ref = ?4,\n"
        "    note = ?5, conflict_hlc = ?6 WHERE id = ?1",
        payment_id, status, status_rank(status),
        last_matched ? last_matched->provider_txn_ref : std::nullopt,
        last_matched ? last_matched->note : std::nullopt, conflict));
    return {};
}

std::expected<void, CoreError> csh_digital_for_document(store::Connection& connection,
                                                        const types::Id& document_id) {
    return settle_each(connection, "SELECT id FROM digital_payments WHERE source_doc_id = ?1",
                       document_id);
}

std::expected<void, CoreError> csh_digital_for_expense(store::Connection& connection,
                                                       const types::Id& expense_id) {
    return settle_each(connection,
                       "SELECT DISTINCT payment_id FROM digital_events WHERE expense_id = ?1",
                       expense_id);
}

std::expected<bool, CoreError> csh_digital_has_events(store::Connection& connection,
                                                      const types::Id& document_id) {
    return VILO_TRY(connection.query_value<bool>(
                        "SELECT EXISTS(SELECT 1 FROM digital_payments p\n"
                        "    JOIN digital_events e ON e.payment_id = p.id AND e.outcome = "
                        "'written_off'\n"
                        "    LEFT JOIN documents x ON x.id = e.expense_id\n"
                        "    WHERE p.source_doc_id = ?1 AND COALESCE(x.status, '') != 'cancelled')",
                        document_id))
        .value_or(false);
}

std::expected<std::uint32_t, CoreError> csh_digital_unmatched_before(store::Connection& connection,
                                                                     std::int64_t cutoff_ms) {
    const auto received = VILO_TRY(store::read_rows<CoreError>(
        connection, "SELECT received_hlc FROM digital_payments WHERE status = 'unmatched'",
        [](const store::Statement& row) -> std::expected<std::optional<types::Hlc>, CoreError> {
            return VILO_TRY(row.column_value<std::optional<types::Hlc>>(0));
        }));
    std::uint32_t count = 0;
    for (const auto& hlc : received) {
        if (hlc && cutoff_ms > 0 && hlc->wall_ms < static_cast<std::uint64_t>(cutoff_ms)) {
            ++count;
        }
    }
    return count;
}

std::expected<std::vector<std::pair<types::Id, std::string>>, CoreError> csh_digital_conflicts(
    store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT p.id, COALESCE(NULLIF(TRIM(p.reference), ''), d.number, '')\n"
        "FROM digital_payments p LEFT JOIN documents d ON d.id = p.source_doc_id\n"
        "WHERE p.conflict_hlc IS NOT NULL ORDER BY p.conflict_hlc, p.id",
        [](const store::Statement& row)
            -> std::expected<std::pair<types::Id, std::string>, CoreError> {
            return std::pair{VILO_TRY(row.column_value<types::Id>(0)),
                             VILO_TRY(row.column_value<std::string>(1))};
        });
}

std::expected<attention::Items, CoreError> csh_digital_attention(store::Connection& connection,
                                                                 std::int64_t now_ms) {
    const std::int64_t cutoff = now_ms < kDigitalOldMs ? 0 : now_ms - kDigitalOldMs;
    const std::uint32_t old = VILO_TRY(csh_digital_unmatched_before(connection, cutoff));
    const std::uint32_t disputed =
        VILO_TRY(connection.query_value<std::uint32_t>(
                     "SELECT COUNT(*) FROM digital_payments WHERE status = 'disputed'"))
            .value_or(0);
    attention::Items items;
    for (const auto& [count, key, filter] :
         {std::tuple{old, "csh-att-digital-unmatched-old", "unmatched"},
          std::tuple{disputed, "csh-att-digital-disputed", "disputed"}}) {
        if (count != 0) {
            items.push_back(digital_item(key, {{"count", std::to_string(count)}},
                                         std::string("vilo://csh/digital?filter=") + filter, count,
                                         1));
        }
    }
    for (auto& [payment, label] : VILO_TRY(csh_digital_conflicts(connection))) {
        items.push_back(digital_item("csh-att-digital-conflict", {{"payment", std::move(label)}},
                                     "vilo://csh/digital/" + payment.text(), std::nullopt, 0));
    }
    return items;
}

std::vector<std::string_view> DigitalProjection::kinds() const {
    return {records::kDigitalMatchedKind, records::kDigitalDisputedKind,
            records::kDigitalResolvedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> DigitalProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    types::Id payment;
    DigitalEvent event;
    if (op.kind == records::kDigitalResolvedKind) {
        const auto resolved = VILO_TRY(engine::read_op_payload<records::DigitalResolved>(op));
        payment = resolved.payment_id;
        event.kind = "resolved";
        event.outcome = std::string(outcome_text(resolved.outcome));
        event.expense_id = resolved.writeoff_expense;
    } else if (op.kind == records::kDigitalMatchedKind) {
        auto matched = VILO_TRY(engine::read_op_payload<records::DigitalMatched>(op));
        payment = matched.payment_id;
        event.kind = "matched";
        event.provider_txn_ref = std::move(matched.provider_txn_ref);
        event.note = std::move(matched.note);
    } else {
        auto disputed = VILO_TRY(engine::read_op_payload<records::DigitalDisputed>(op));
        payment = disputed.payment_id;
        event.kind = "disputed";
        event.reason = std::move(disputed.reason);
    }
    VILO_TRY(csh_digital_record_event(ctx.connection(), payment, op, event));
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> DigitalProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM digital_events"));
    return {};
}

void register_digital_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kDigitalMatchedOp);
    registry.register_op_kind(kDigitalDisputedOp);
    registry.register_op_kind(kDigitalResolvedOp);
    registry.add_projection(std::make_shared<DigitalProjection>());
}

}  // namespace vilo::core::csh
