// Last-writer-wins merging of plain fields.

#include "vilo-core/engine/lww.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vilo::core::engine {

namespace {

struct SideTableSql {
    std::string select;
    std::string upsert;
};

// The statements of every side table, formatted once from the fixed names.
const std::array<SideTableSql, kLwwSideTables.size()>& side_table_sql() {
    static const auto statements = [] {
        std::array<SideTableSql, kLwwSideTables.size()> out;
        for (std::size_t i = 0; i < kLwwSideTables.size(); ++i) {
            const std::string name(kLwwSideTables[i]);
            out[i].select = "SELECT hlc FROM " + name + " WHERE entity_id = ?1 AND field = ?2";
            out[i].upsert = "INSERT INTO " + name +
                            "(entity_id, field, hlc) VALUES (?1, ?2, ?3)\n"
                            "             ON CONFLICT(entity_id, field) DO UPDATE SET hlc = "
                            "excluded.hlc";
        }
        return out;
    }();
    return statements;
}

}  // namespace

std::expected<bool, CoreError> lww_accept(store::Connection& connection,
                                          std::string_view side_table, const types::Id& entity_id,
                                          std::string_view field, const types::Hlc& incoming) {
    const auto* found = std::find(kLwwSideTables.begin(), kLwwSideTables.end(), side_table);
    if (found == kLwwSideTables.end()) {
        return std::unexpected(
            CoreError::validation("unknown side table " + std::string(side_table)));
    }
    const SideTableSql& sql =
        side_table_sql()[static_cast<std::size_t>(found - kLwwSideTables.begin())];
    const types::HlcBytes incoming_bytes = types::encode_hlc(incoming);

    const auto stored =
        VILO_TRY(connection.query_value<std::vector<std::uint8_t>>(sql.select, entity_id, field));
    if (stored && !std::lexicographical_compare(stored->begin(), stored->end(),
                                                incoming_bytes.begin(), incoming_bytes.end())) {
        return false;
    }
    VILO_TRY(connection.execute(sql.upsert, entity_id, field, incoming_bytes));
    return true;
}

}  // namespace vilo::core::engine
