// The bulk price change projection.
#include "vilo-core/inv/price_change_events.h"

#include <memory>

#include "vilo-core/inv/item_events.h"
#include "vilo-core/inv/item_record.h"
#include "vilo-core/records/label_records.h"
#include "vilo-core/records/price_change_records.h"
#include "vilo-core/stock/label_queue.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
namespace rec = records;

// The key of the first line whose item or unit row this PC does not hold yet.
std::expected<std::optional<std::string>, CoreError> missing_key(
    store::Connection& c, const rec::PriceChangeApplied& change) {
    for (const rec::PriceChangeLine& line : change.changes) {
        if (!VILO_TRY(item_exists(c, line.item_id))) {
            return std::optional(item_key(line.item_id));
        }
        if (line.unit_id &&
            !VILO_TRY(c.query_value<bool>("SELECT EXISTS(SELECT 1 FROM item_units WHERE item_id "
                                          "= ?1 AND unit_id = ?2)",
                                          line.item_id, *line.unit_id))
                 .value_or(false)) {
            return std::optional(item_unit_key(line.item_id, *line.unit_id));
        }
    }
    return std::optional<std::string>();
}

}  // namespace

const engine::OpKind kPriceChangeAppliedOp{"inv.price_change.apply", rec::kPriceChangeAppliedKind,
                                           1, true,
                                           &engine::describe_record<rec::PriceChangeApplied>};

std::vector<std::string_view> PriceChangeProjection::kinds() const {
    return {rec::kPriceChangeAppliedKind};
}

std::expected<ProjectionOutcome, CoreError> PriceChangeProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto change = VILO_TRY(engine::read_op_payload<rec::PriceChangeApplied>(op));
    store::Connection& c = ctx.connection();
    if (auto key = VILO_TRY(missing_key(c, change))) {
        return ProjectionOutcome::wait(std::move(*key));
    }
    const std::string scope = VILO_TRY(types::encoding::to_json_text(change.scope));
    VILO_TRY(c.execute(
        "INSERT OR IGNORE INTO price_changes(id, applied_hlc, user_id, scope_json, method, value, "
        "rounding, item_count) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        change.id, op.hlc, op.actor_user_id, scope, change.method, change.value, change.rounding,
        static_cast<std::int64_t>(change.changes.size())));
    if (c.changes() == 0) {
        return ProjectionOutcome::applied();
    }
    for (std::size_t i = 0; i < change.changes.size(); ++i) {
        const rec::PriceChangeLine& line = change.changes[i];
        VILO_TRY(c.execute(
            "INSERT INTO price_change_lines(price_change_id, item_id, unit_id, old_price, "
            "new_price) VALUES (?1, ?2, ?3, ?4, ?5)",
            change.id, line.item_id, line.unit_id, line.old_price, line.new_price));
        if (line.unit_id) {
            VILO_TRY(c.execute(
                "UPDATE item_units SET retail_price = ?1, price_hlc = ?2 WHERE item_id = ?3 AND "
                "unit_id = ?4 AND price_hlc < ?2",
                line.new_price, op.hlc, line.item_id, *line.unit_id));
        } else {
            VILO_TRY(apply_item_field_changes(ctx, line.item_id, op,
                                              {FieldChange{"retail_price", line.new_price.raw()}}));
        }
        if (i < change.label_ids.size()) {
            const rec::LabelQueued label{
                change.label_ids[i], line.item_id, line.unit_id, std::nullopt, 1,
                "price_change",      change.id};
            VILO_TRY(stock::insert_label_row(c, label, op.actor_user_id, op.hlc));
        }
    }
    return ProjectionOutcome::applied();
}

std::expected<void, CoreError> PriceChangeProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM price_changes; DELETE FROM price_change_lines;"));
    return {};
}

void register_price_change_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kPriceChangeAppliedOp);
    registry.add_projection(std::make_shared<PriceChangeProjection>());
}

}  // namespace vilo::core::inv
