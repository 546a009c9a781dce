// Merging replicated fields.
#include "vilo-core/inv/lww_fields.h"

#include <variant>

#include "vilo-core/engine/lww.h"
#include "vilo-types/fatal.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

std::string_view update_of(const LwwTable& table, std::string_view field) {
    for (const LwwColumn& column : table.columns) {
        if (column.field == field) {
            return column.update;
        }
    }
    types::fatal("unknown replicated field");
}

std::expected<void, CoreError> bind_value(store::Statement& statement,
                                          const std::optional<store::SqlParam>& value) {
    if (!value) {
        VILO_TRY(statement.bind(1, std::nullopt));
        return {};
    }
    VILO_TRY(std::visit([&](const auto& v) { return statement.bind(1, v); }, *value));
    return {};
}

}  // namespace

store::SqlParam sql_param(const types::Id& id) {
    const auto bytes = id.bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::expected<std::optional<bool>, CoreError> merge_fields(
    engine::WriteContext& ctx, const LwwTable& table, const types::Id& row_id,
    const types::Hlc& hlc, const std::vector<FieldChange>& changes) {
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(c.query_value<bool>(table.exists, row_id)).value_or(false)) {
        return std::optional<bool>();
    }
    bool won = false;
    for (const FieldChange& change : changes) {
        const std::string_view update = update_of(table, change.field);
        if (!VILO_TRY(engine::lww_accept(ctx, table.side_table, row_id, change.field, hlc))) {
            continue;
        }
        store::Statement statement = VILO_TRY(c.prepare(update));
        VILO_TRY(bind_value(statement, change.value));
        VILO_TRY(statement.bind(2, row_id));
        VILO_TRY(statement.run());
        won = true;
    }
    return std::optional<bool>(won);
}

std::expected<engine::ProjectionOutcome, CoreError> apply_lww_fields(
    engine::WriteContext& ctx, const LwwTable& table, const std::string& entity_key,
    const types::Id& row_id, const types::Hlc& hlc, const std::vector<FieldChange>& changes) {
    if (!VILO_TRY(merge_fields(ctx, table, row_id, hlc, changes))) {
        return engine::ProjectionOutcome::wait(entity_key);
    }
    return engine::ProjectionOutcome::applied();
}

}  // namespace vilo::core::inv
