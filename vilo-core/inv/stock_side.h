// The stock side of the inventory component as far as it is built: the batch ledger's two
// kinds and their projection, and the resets of the label queue and the stock takes.
//
// The label, stock-take and stock adjustment kinds are not registered until their applies
// exist: an operation of an unknown kind waits in the log instead of being applied to
// nothing. The resets are registered already so a rebuild empties those tables whatever
// wrote them.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"

namespace vilo::core::inv {

// No permission key, schema 1, not audited.
extern const engine::OpKind kBatchCreatedOp;
extern const engine::OpKind kBatchMovedOp;

// A year-month-day text written again as zero-padded "YYYY-MM-DD"; none when it is not a
// date of that form.
std::optional<std::string> normalized_expiry(std::string_view text);

// `inv.batch.created` keeps a batch's item and number and the earlier of two expiry dates
// (or the one present); `inv.batch.moved` records each move under its place in the payload.
class BatchesProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// Empties `label_queue`.
class LabelsProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {}; }
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// Empties the stock take tables, then deletes the stock take documents.
class StockTakesProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {}; }
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The summary of an item import: recorded for the log and the audit trail, changing no table.
extern const engine::OpKind kImportCompletedOp;

class ImportProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext&) const override {
        return {};
    }
};

}  // namespace vilo::core::inv
