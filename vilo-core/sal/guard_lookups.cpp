// Sales guard lookups.

#include "vilo-core/sal/guard_lookups.h"

#include <cstdint>

namespace vilo::core::sal {

std::expected<bool, CoreError> credit_note_used(store::Connection& connection,
                                                const types::Id& document_id) {
    const auto used = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS (SELECT 1 FROM allocation_intents WHERE source_document_id = ?1 AND "
        "active = 1)\n"
        "                       OR EXISTS (SELECT 1 FROM allocations WHERE source_document_id = "
        "?1 AND amount > 0)",
        document_id));
    return used.value_or(false);
}

std::expected<bool, CoreError> invoice_has_credit_notes(store::Connection& connection,
                                                        const types::Id& invoice_id) {
    const auto found = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS (SELECT 1 FROM document_links l JOIN documents d ON d.id = l.from_id\n"
        "                       WHERE l.to_id = ?1 AND l.link_kind = 'credit_note' AND d.status "
        "!= 'cancelled')",
        invoice_id));
    return found.value_or(false);
}

std::expected<types::Money, CoreError> allocated_to_document(store::Connection& connection,
                                                             const types::Id& document_id) {
    const auto total = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COALESCE(SUM(amount), 0) FROM allocations WHERE target_document_id = ?1",
        document_id));
    return types::Money(total.value_or(0));
}

}  // namespace vilo::core::sal
