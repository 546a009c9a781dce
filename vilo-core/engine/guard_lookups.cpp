// Guard lookups shared by commands and the engine.

#include "vilo-core/engine/guard_lookups.h"

#include <cstdint>

namespace vilo::core::engine {

std::expected<void, CoreError> clear_rebuild_flag(store::Connection& connection) {
    VILO_TRY(connection.execute("DELETE FROM engine_flags WHERE key = 'needs_rebuild'"));
    return {};
}

std::expected<void, CoreError> clear_pin_attempts(store::Connection& connection,
                                                  const types::Id& user_id) {
    VILO_TRY(connection.execute("DELETE FROM pin_attempts WHERE user_id = ?1", user_id));
    return {};
}

std::expected<void, CoreError> delete_pending_for_key(store::Connection& connection,
                                                      std::string_view entity_key) {
    VILO_TRY(connection.execute("DELETE FROM pending_apply WHERE entity_key = ?1", entity_key));
    return {};
}

std::expected<std::optional<types::Id>, CoreError> first_active_safe_in_currency_of(
    store::Connection& connection, const types::Id& account_id) {
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT id FROM money_accounts WHERE kind = 'safe' AND active = 1\n"
        "                       AND currency = (SELECT currency FROM money_accounts WHERE id = "
        "?1)\n"
        "                     ORDER BY rowid LIMIT 1"));
    VILO_TRY(statement.bind_all(account_id));
    if (!VILO_TRY(statement.step())) {
        return std::optional<types::Id>();
    }
    return std::optional<types::Id>(VILO_TRY(statement.column_value<types::Id>(0)));
}

std::expected<std::optional<DocumentLineRef>, CoreError> document_line_of_type(
    store::Connection& connection, const types::Id& line_id, std::string_view doc_type) {
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT dl.item_id, dl.extra_json, d.party_id, d.status FROM document_lines dl\n"
        "                     JOIN documents d ON d.id = dl.document_id WHERE dl.id = ?1 AND "
        "d.doc_type = ?2"));
    VILO_TRY(statement.bind_all(line_id, doc_type));
    if (!VILO_TRY(statement.step())) {
        return std::optional<DocumentLineRef>();
    }
    DocumentLineRef line;
    line.item_id = VILO_TRY(statement.column_value<types::Id>(0));
    line.extra_json = statement.column_text(1);
    line.party_id = VILO_TRY(statement.column_value<std::optional<types::Id>>(2));
    line.status = statement.column_text(3);
    return std::optional<DocumentLineRef>(std::move(line));
}

std::expected<std::optional<bool>, CoreError> party_is_ordinary(store::Connection& connection,
                                                                const types::Id& party_id) {
    return VILO_TRY(
        connection.query_value<bool>("SELECT is_system = 0 FROM parties WHERE id = ?1", party_id));
}

std::expected<bool, CoreError> expense_template_exists(store::Connection& connection,
                                                       const types::Id& template_id) {
    const auto found = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT 1 FROM expense_templates WHERE id = ?1", template_id));
    return found.has_value();
}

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

std::expected<bool, CoreError> role_is_active(store::Connection& connection,
                                              const types::Id& role_id) {
    const auto found = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM roles WHERE id = ?1 AND active = 1)", role_id));
    return found.value_or(false);
}

std::expected<bool, CoreError> segment_name_taken(store::Connection& connection,
                                                  const types::Id& segment_id,
                                                  std::string_view name) {
    const auto found = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM crm_segments\n"
        "                   WHERE active = 1 AND id != ?1 AND name = ?2 COLLATE NOCASE)",
        segment_id, name));
    return found.value_or(false);
}

std::expected<std::optional<types::Money>, CoreError> document_total(store::Connection& connection,
                                                                     const types::Id& document_id) {
    const auto total = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT total FROM documents WHERE id = ?1", document_id));
    if (!total) {
        return std::optional<types::Money>();
    }
    return std::optional<types::Money>(types::Money(*total));
}

std::expected<types::Money, CoreError> allocated_to_document(store::Connection& connection,
                                                             const types::Id& document_id) {
    const auto total = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COALESCE(SUM(amount), 0) FROM allocations WHERE target_document_id = ?1",
        document_id));
    return types::Money(total.value_or(0));
}

}  // namespace vilo::core::engine
