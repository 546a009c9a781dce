// Last-writer-wins merging of plain fields.

#include "vilo-core/engine/lww.h"

#include <string>

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::engine {

namespace {

// The entity id is bound in its column form: 16 bytes for an Id, 32 for a device id, the
// bytes as they are otherwise.
template <class Entity>
std::expected<bool, CoreError> accept(WriteContext& ctx, std::string_view side_table,
                                      const Entity& entity_id, std::string_view field,
                                      const types::Hlc& incoming) {
    const LwwTable* table = ctx.registry().lww_table(side_table);
    if (table == nullptr) {
        return std::unexpected(
            CoreError::validation("unknown side table " + std::string(side_table)));
    }
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.execute(table->upsert, entity_id, field, types::encode_hlc(incoming)));
    return connection.changes() == 1;
}

}  // namespace

std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          const types::Id& entity_id, std::string_view field,
                                          const types::Hlc& incoming) {
    return accept(ctx, side_table, entity_id, field, incoming);
}

std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          const types::DeviceId& entity_id, std::string_view field,
                                          const types::Hlc& incoming) {
    return accept(ctx, side_table, entity_id, field, incoming);
}

std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          std::span<const std::uint8_t> entity_id,
                                          std::string_view field, const types::Hlc& incoming) {
    return accept(ctx, side_table, entity_id, field, incoming);
}

}  // namespace vilo::core::engine
