// The units projection and the unit lookups.
#include "vilo-core/inv/units.h"

#include "vilo-core/inv/inv_schema.h"
#include "vilo-core/records/item_records.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

}  // namespace

const engine::OpKind kUnitCreatedOp{"inv.item.edit", records::kUnitCreatedKind, 1, false,
                                    &engine::describe_record<records::UnitCreated>};

std::vector<std::string_view> UnitProjection::kinds() const {
    return {records::kUnitCreatedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> UnitProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto unit = VILO_TRY(engine::read_op_payload<records::UnitCreated>(op));
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO units(id, code, name, allows_decimal) VALUES (?1, ?2, ?3, ?4)",
        unit.id, unit.code, unit.name, unit.allows_decimal));
    return engine::ProjectionOutcome::release("unit:" + unit.id.text());
}

std::expected<void, CoreError> UnitProjection::reset(engine::WriteContext& ctx) const {
    store::Connection& c = ctx.connection();
    const auto ids = VILO_TRY(store::read_rows<CoreError>(
        c, "SELECT id FROM units",
        [](const store::Statement& s) -> std::expected<types::Id, CoreError> {
            return VILO_TRY(s.column_value<types::Id>(0));
        }));
    for (const types::Id& id : ids) {
        if (id.value() >= kFirstEventUnitId) {
            VILO_TRY(execute_with_id(c, "DELETE FROM units WHERE id = ?1", id));
        }
    }
    return {};
}

std::expected<std::vector<UnitRow>, CoreError> list_units(store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection, "SELECT id, code, name, allows_decimal FROM units ORDER BY code",
        [](const store::Statement& s) -> std::expected<UnitRow, CoreError> {
            return UnitRow{
                VILO_TRY(s.column_value<types::Id>(0)), VILO_TRY(s.column_value<std::string>(1)),
                VILO_TRY(s.column_value<std::string>(2)), VILO_TRY(s.column_value<bool>(3))};
        });
}

std::expected<std::string, CoreError> unit_display_name(store::Connection& connection,
                                                        const std::optional<types::Id>& unit_id,
                                                        std::string_view fallback) {
    if (!unit_id) {
        return std::string(fallback);
    }
    return VILO_TRY(connection.query_value<std::string>("SELECT name FROM units WHERE id = ?1",
                                                        *unit_id))
        .value_or(std::string());
}

std::expected<bool, CoreError> unit_allows_decimal(store::Connection& connection,
                                                   const types::Id& unit_id) {
    return VILO_TRY(connection.query_value<bool>("SELECT allows_decimal FROM units WHERE id = ?1",
                                                 unit_id))
        .value_or(false);
}

std::expected<std::optional<types::Id>, CoreError> find_unit_by_code(store::Connection& connection,
                                                                     std::string_view code) {
    return VILO_TRY(connection.query_value<types::Id>(
        "SELECT id FROM units WHERE lower(code) = lower(?1) ORDER BY id LIMIT 1",
        types::trim_unicode_space(code)));
}

std::expected<std::int64_t, CoreError> execute_with_id(store::Connection& connection,
                                                       std::string_view sql, const types::Id& id) {
    store::Statement statement = VILO_TRY(connection.prepare(sql));
    VILO_TRY(statement.bind_all(id));
    if (VILO_TRY(statement.step())) {
        return std::unexpected(CoreError::validation("a statement with rows is not executed"));
    }
    return connection.changes();
}

}  // namespace vilo::core::inv
