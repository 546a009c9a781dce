// Last-writer-wins merging of plain fields.

#include "vilo-core/engine/lww.h"

#include <string>

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::engine {

std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          const types::Id& entity_id, std::string_view field,
                                          const types::Hlc& incoming) {
    const types::Id::Bytes bytes = entity_id.bytes();
    return lww_accept(ctx, side_table, std::span<const std::uint8_t>(bytes), field, incoming);
}

std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          std::span<const std::uint8_t> entity_id,
                                          std::string_view field, const types::Hlc& incoming) {
    const LwwTable* table = ctx.registry().lww_table(side_table);
    if (table == nullptr) {
        return std::unexpected(
            CoreError::validation("unknown side table " + std::string(side_table)));
    }
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.execute(table->upsert, entity_id, field, types::encode_hlc(incoming)));
    return connection.changes() == 1;
}

}  // namespace vilo::core::engine
