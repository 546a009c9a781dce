// The matching state of QR and mobile-money payments.
//
// The point of sale and the customer payments record each such payment as a row of
// `digital_payments`, unmatched. What is learned about it later (the provider confirmed it,
// it is disputed, the dispute was resolved) is recorded as an event in `digital_events`; the
// payment's status, provider reference, note and conflict mark are never edited in place but
// settled again from all of its events and the status of its document after every change, so
// every PC reaches the same values whatever order the sale, its void, the events and the
// cancellation of a write-off expense arrive in. A payment written off twice, or written off
// although its sale was voided, carries a conflict mark and raises an attention item.
//
// Everything runs on the caller's connection: the applies inside the engine's transaction,
// the lookups inside the callers' commands, the attention figures on the reader.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::csh {

using engine::CoreError;

inline constexpr std::string_view kDigitalMatchPermission = "csh.digital.match";
// An unmatched payment older than this raises "csh-att-digital-unmatched-old".
inline constexpr std::int64_t kDigitalOldMs = 172'800'000;

// Permission "csh.digital.match", schema 1, audited.
extern const engine::OpKind kDigitalMatchedOp;
extern const engine::OpKind kDigitalDisputedOp;
extern const engine::OpKind kDigitalResolvedOp;

// What one event records; the id, clock and user come from the operation.
struct DigitalEvent {
    std::string_view kind;  // "matched", "disputed" or "resolved"
    std::optional<std::string> provider_txn_ref;
    std::optional<std::string> note;
    std::optional<std::string> reason;
    std::optional<std::string> outcome;  // "matched", "refunded" or "written_off"
    std::optional<types::Id> expense_id;
};

// The first 16 bytes of the BLAKE3 hash of "digital", the payment id and the 44-byte clock.
types::Id digital_event_id(const types::Id& payment_id, const types::Hlc& hlc);

// Inserts the event unless it is there already, then settles the payment.
std::expected<void, CoreError> csh_digital_record_event(store::Connection& connection,
                                                        const types::Id& payment_id,
                                                        const oplog::Envelope& op,
                                                        const DigitalEvent& event);

// Recomputes and writes the payment's status, rank, provider reference, note and conflict
// mark. A payment that is not there yet is left for its recorder to settle.
std::expected<void, CoreError> csh_digital_settle(store::Connection& connection,
                                                  const types::Id& payment_id);

// Settles every payment of the document.
std::expected<void, CoreError> csh_digital_for_document(store::Connection& connection,
                                                        const types::Id& document_id);

// Settles every payment an event of which names the expense.
std::expected<void, CoreError> csh_digital_for_expense(store::Connection& connection,
                                                       const types::Id& expense_id);

// Whether a payment of the document has a write-off whose expense is not cancelled (a
// write-off without an expense counts).
std::expected<bool, CoreError> csh_digital_has_events(store::Connection& connection,
                                                      const types::Id& document_id);

// Unmatched payments received strictly before the cutoff (a payment without a received clock
// never counts).
std::expected<std::uint32_t, CoreError> csh_digital_unmatched_before(store::Connection& connection,
                                                                     std::int64_t cutoff_ms);

// The payments with a conflict mark, by the mark's clock then id: (payment id, label), the
// label being the payment's reference when not blank, else its document's number, else empty.
std::expected<std::vector<std::pair<types::Id, std::string>>, CoreError> csh_digital_conflicts(
    store::Connection& connection);

// The items "csh-att-digital-unmatched-old" and "csh-att-digital-disputed" (level 1, with
// counts) and one "csh-att-digital-conflict" (level 0) per conflict, in that order.
std::expected<attention::Items, CoreError> csh_digital_attention(store::Connection& connection,
                                                                 std::int64_t now_ms);

class DigitalProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Deletes the events; the point of sale's projection rebuilds the payments.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// The three kinds, then the projection.
void register_digital_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
