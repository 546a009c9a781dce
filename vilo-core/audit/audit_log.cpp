// The audit log: writing rows with secrets masked, and reading them back by filter.

#include "vilo-core/audit/audit_log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>
#include <utility>
#include <variant>

namespace vilo::core::audit {

namespace {

using engine::CoreError;
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 6> kSecretWords = {"hash",   "pin",        "password",
                                                          "secret", "ciphertext", "sig"};

bool is_secret_key(std::string_view key) {
    for (std::string_view word : kSecretWords) {
        if (key.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Compact text; text that is not valid UTF-8 (which a decoded record never holds) is
// replaced rather than failing the operation's transaction.
std::string compact_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string_view chip_clause(AuditChip chip) {
    switch (chip) {
        case AuditChip::All:
            return "";
        case AuditChip::Voids:
            return " AND action IN ('pos.line.voided', 'pos.receipt.voided', "
                   "'pos.bill.cancelled', 'sal.invoice.cancelled', 'sal.credit_note.cancelled', "
                   "'sal.delivery.cancelled', 'sal.order.cancelled', 'sal.quotation.cancelled', "
                   "'cus.payment.cancelled', 'pur.grn.cancelled', 'pur.bill.cancelled', "
                   "'pur.debit_note.cancelled', 'csh.transfer.reversed', 'csh.expense.cancelled', "
                   "'csh.supplier_payment.reversed')";
        case AuditChip::PriceChanges:
            return " AND (action = 'inv.price_change.applied' OR substr(action, 1, 15) = "
                   "'sal.price_list.')";
        case AuditChip::Discounts:
            return " AND details_json LIKE '%discount%'";
        case AuditChip::SignIns:
            return " AND action LIKE 'sys.session.%'";
        case AuditChip::Devices:
            return " AND (action LIKE 'sys.device.%' OR action LIKE 'adm.device.%')";
        case AuditChip::Backups:
            return " AND (action LIKE 'adm.backup.%' OR action LIKE 'adm.restore.%')";
    }
    return "";
}

// Milliseconds as the smallest 44-byte clock value of that millisecond.
std::vector<std::uint8_t> hlc_lower_bound(std::uint64_t ms) {
    const types::HlcBytes bytes = types::encode_hlc(types::Hlc{ms, 0, {}});
    return {bytes.begin(), bytes.end()};
}

std::string escape_like_prefix(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('%');
    return out;
}

struct WhereClause {
    std::string sql;
    store::SqlParams params;
};

WhereClause build_where(const AuditFilter& filter) {
    WhereClause where;
    where.sql = " WHERE 1=1";
    where.sql += chip_clause(filter.chip);
    if (filter.user) {
        where.sql += " AND user_id = ?";
        const auto bytes = filter.user->bytes();
        where.params.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    if (filter.action_prefix) {
        where.sql += " AND action LIKE ? ESCAPE '\\'";
        where.params.emplace_back(escape_like_prefix(*filter.action_prefix));
    }
    if (filter.device) {
        where.sql += " AND device_id = ?";
        const auto& bytes = filter.device->bytes();
        where.params.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    if (filter.from) {
        where.sql += " AND hlc >= ?";
        where.params.emplace_back(hlc_lower_bound(*filter.from));
    }
    if (filter.to) {
        where.sql += " AND hlc < ?";
        where.params.emplace_back(hlc_lower_bound(*filter.to));
    }
    if (filter.search) {
        where.sql += " AND (details_json LIKE ? OR entity LIKE ?)";
        const std::string pattern = "%" + *filter.search + "%";
        where.params.emplace_back(pattern);
        where.params.emplace_back(pattern);
    }
    return where;
}

std::expected<AuditRow, CoreError> read_row(const store::Statement& row) {
    AuditRow out;
    out.device_id = VILO_TRY(row.column_value<types::DeviceId>(0));
    out.seq = VILO_TRY(row.column_value<std::uint64_t>(1));
    out.hlc = VILO_TRY(row.column_value<types::Hlc>(2));
    out.user_id = VILO_TRY(row.column_value<std::optional<types::Id>>(3));
    out.action = VILO_TRY(row.column_value<std::string>(4));
    out.entity = VILO_TRY(row.column_value<std::optional<std::string>>(5));
    out.summary = VILO_TRY(row.column_value<std::string>(6));
    out.details_json = VILO_TRY(row.column_value<std::string>(7));
    return out;
}

}  // namespace

void redact_secret_fields(Json& tree) {
    if (tree.is_array()) {
        for (Json& element : tree) {
            redact_secret_fields(element);
        }
    } else if (tree.is_object()) {
        for (auto& [key, value] : tree.items()) {
            if (is_secret_key(key)) {
                value = "***";
            } else {
                redact_secret_fields(value);
            }
        }
    }
}

std::optional<std::string> audit_entity(const Json& details) {
    if (!details.is_object()) {
        return std::nullopt;
    }
    for (const auto& [key, value] : details.items()) {
        std::string_view name = key;
        if (!name.ends_with("_id")) {
            continue;
        }
        while (name.ends_with("_id")) {
            name.remove_suffix(3);
        }
        std::string entity(name);
        entity += ':';
        entity += value.is_string() ? value.get<std::string>() : compact_text(value);
        return entity;
    }
    return std::nullopt;
}

std::expected<void, CoreError> write_audit_row(store::Connection& connection,
                                               const engine::ComponentRegistry& registry,
                                               const oplog::Envelope& op) {
    Json details;
    if (auto described = registry.describe_payload(op.kind, op.schema_ver, op.payload)) {
        details = std::move(*described);
    }
    redact_secret_fields(details);
    const std::optional<std::string> entity = audit_entity(details);
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO audit_log(device_id, seq, hlc, user_id, action, entity, summary, "
        "details_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        op.device_id, op.seq, op.hlc, op.actor_user_id, op.kind, entity, op.kind,
        compact_text(details)));
    return {};
}

std::expected<std::uint64_t, CoreError> count_audit_rows(store::Connection& connection,
                                                         const AuditFilter& filter) {
    const WhereClause where = build_where(filter);
    store::Statement statement =
        VILO_TRY(connection.prepare("SELECT COUNT(*) FROM audit_log" + where.sql));
    VILO_TRY(statement.bind_params(where.params));
    const bool row = VILO_TRY(statement.step());
    return row ? VILO_TRY(statement.column_value<std::uint64_t>(0)) : 0;
}

std::expected<std::vector<AuditRow>, CoreError> page_audit_log(store::Connection& connection,
                                                               const AuditFilter& filter) {
    WhereClause where = build_where(filter);
    where.params.emplace_back(static_cast<std::int64_t>(filter.limit));
    where.params.emplace_back(static_cast<std::int64_t>(filter.offset));
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT device_id, seq, hlc, user_id, action, entity, summary, details_json FROM "
        "audit_log" +
        where.sql + " ORDER BY hlc DESC, device_id, seq DESC LIMIT ? OFFSET ?"));
    VILO_TRY(statement.bind_params(where.params));
    std::vector<AuditRow> rows;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            rows.push_back(VILO_TRY(read_row(row)));
            return {};
        }));
    return rows;
}

}  // namespace vilo::core::audit
