// Batches, and the resets of labels and stock takes.
#include "vilo-core/inv/stock_side.h"

#include <charconv>

#include "vilo-core/doc/document_projection.h"
#include "vilo-core/records/batch_records.h"
#include "vilo-core/records/item_records.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;

std::expected<ProjectionOutcome, CoreError> no_apply(const oplog::Envelope& op) {
    return std::unexpected(CoreError::not_found("op kind " + op.kind));
}

}  // namespace

const engine::OpKind kBatchCreatedOp{std::nullopt, records::kBatchCreatedKind, 1, false,
                                     &engine::describe_record<records::BatchCreated>};
const engine::OpKind kBatchMovedOp{std::nullopt, records::kBatchMovedKind, 1, false,
                                   &engine::describe_record<records::BatchMoved>};
const engine::OpKind kImportCompletedOp{"inv.import", records::kImportCompletedKind, 1, true,
                                        &engine::describe_record<records::ImportCompleted>};

std::optional<std::string> normalized_expiry(std::string_view text) {
    int parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '-') {
                return std::nullopt;
            }
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc() || next == at || parts[i] < 0) {
            return std::nullopt;
        }
        at = next;
    }
    if (at != end || parts[0] > 9999 || parts[1] > 99 || parts[2] > 99) {
        return std::nullopt;
    }
    char padded[40];
    std::snprintf(padded, sizeof padded, "%04d-%02d-%02d", parts[0], parts[1], parts[2]);
    const auto date = types::CalendarDate::parse(padded);
    if (!date) {
        return std::nullopt;
    }
    return date->text();
}

std::vector<std::string_view> BatchesProjection::kinds() const {
    return {records::kBatchCreatedKind, records::kBatchMovedKind};
}

std::expected<ProjectionOutcome, CoreError> BatchesProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    store::Connection& c = ctx.connection();
    if (op.kind == records::kBatchCreatedKind) {
        const auto batch = VILO_TRY(engine::read_op_payload<records::BatchCreated>(op));
        const std::optional<std::string> expiry =
            batch.expiry ? normalized_expiry(*batch.expiry) : std::nullopt;
        VILO_TRY(c.execute(
            "INSERT INTO batches(id, item_id, batch_no, expiry_date) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT(id) DO UPDATE SET expiry_date = CASE WHEN batches.expiry_date IS NULL "
            "THEN excluded.expiry_date WHEN excluded.expiry_date IS NULL THEN batches.expiry_date "
            "ELSE MIN(batches.expiry_date, excluded.expiry_date) END",
            batch.id, batch.item_id, batch.batch_no, expiry));
        return ProjectionOutcome::applied();
    }
    const auto moved = VILO_TRY(engine::read_op_payload<records::BatchMoved>(op));
    std::int64_t pick_no = 0;
    for (const records::BatchMove& move : moved.moves) {
        VILO_TRY(c.execute(
            "INSERT OR IGNORE INTO batch_moves(movement_id, batch_id, item_id, qty, device_id, "
            "document_id, source_movement_id, pick_no) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            move.movement_id, move.batch_id, move.item_id, move.qty, op.device_id,
            moved.document_id, move.source_movement_id, pick_no));
        ++pick_no;
    }
    return ProjectionOutcome::applied();
}

std::expected<void, CoreError> BatchesProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM batch_moves; DELETE FROM batch_mirrors; DELETE FROM batches;"));
    return {};
}

std::expected<ProjectionOutcome, CoreError> LabelsProjection::apply(
    engine::WriteContext&, const oplog::Envelope& op) const {
    return no_apply(op);
}

std::expected<void, CoreError> LabelsProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM label_queue;"));
    return {};
}

std::expected<ProjectionOutcome, CoreError> StockTakesProjection::apply(
    engine::WriteContext&, const oplog::Envelope& op) const {
    return no_apply(op);
}

std::expected<void, CoreError> StockTakesProjection::reset(engine::WriteContext& ctx) const {
    store::Connection& c = ctx.connection();
    VILO_TRY(
        c.exec("DELETE FROM stock_take_known; DELETE FROM stock_take_counts; "
               "DELETE FROM stock_take_expected; DELETE FROM stock_takes;"));
    return doc::delete_documents_of_type(c, "stock_take");
}

std::vector<std::string_view> ImportProjection::kinds() const {
    return {records::kImportCompletedKind};
}

std::expected<ProjectionOutcome, CoreError> ImportProjection::apply(
    engine::WriteContext&, const oplog::Envelope& op) const {
    VILO_TRY(engine::read_op_payload<records::ImportCompleted>(op));
    return ProjectionOutcome::applied();
}

}  // namespace vilo::core::inv
