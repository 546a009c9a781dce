// Last-writer-wins merging of plain fields.

#include "vilo-core/engine/lww.h"

#include <algorithm>
#include <string>

namespace vilo::core::engine {

namespace {

// The upsert of every side table, formatted once from the fixed names. It writes the
// incoming clock only over a strictly smaller stored one (BLOBs compare bytewise, as the
// encoded clocks order), so exactly one row changes when the write is accepted.
const std::array<std::string, kLwwSideTables.size()>& side_table_upserts() {
    static const auto statements = [] {
        std::array<std::string, kLwwSideTables.size()> out;
        for (std::size_t i = 0; i < kLwwSideTables.size(); ++i) {
            const std::string name(kLwwSideTables[i]);
            out[i] = "INSERT INTO " + name +
                     "(entity_id, field, hlc) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(entity_id, field) DO UPDATE SET hlc = excluded.hlc "
                     "WHERE excluded.hlc > " +
                     name + ".hlc";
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
    const std::string& upsert =
        side_table_upserts()[static_cast<std::size_t>(found - kLwwSideTables.begin())];
    VILO_TRY(connection.execute(upsert, entity_id, field, types::encode_hlc(incoming)));
    return connection.changes() == 1;
}

}  // namespace vilo::core::engine
