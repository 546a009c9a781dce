// The audit log's reader.

#include "vilo-core/audit/audit_log.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <utility>
#include <variant>

namespace vilo::core::audit {

namespace {

using engine::CoreError;

// The actions each chip stands for, as the areas registered them.
struct ChipActions {
    struct Entry {
        AuditChip chip;
        std::string text;
        bool prefix = false;
    };
    std::vector<Entry> entries;

    void add(AuditChip chip, std::string_view text, bool prefix) {
        for (const Entry& entry : entries) {
            if (entry.chip == chip && entry.text == text && entry.prefix == prefix) {
                engine::registration_fault("audit action registered twice:", text);
            }
        }
        entries.push_back(Entry{chip, std::string(text), prefix});
    }
};

std::vector<std::uint8_t> blob_of(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The chip's clause: exact actions in one IN list, prefixes compared on their length; a
// chip nothing registered matches no row.
void add_chip_clause(const engine::ComponentRegistry& registry, AuditChip chip, std::string& sql,
                     store::SqlParams& params) {
    switch (chip) {
        case AuditChip::All:
            return;
        case AuditChip::Discounts:
            sql += " AND details_json LIKE '%discount%'";
            return;
        default:
            break;
    }
    std::vector<std::string> alternatives;
    std::string in_list;
    const auto* registered = registry.find_extension<ChipActions>();
    if (registered != nullptr) {
        for (const ChipActions::Entry& entry : registered->entries) {
            if (entry.chip != chip) {
                continue;
            }
            if (entry.prefix) {
                params.emplace_back(static_cast<std::int64_t>(entry.text.size()));
                params.emplace_back(entry.text);
                alternatives.push_back(
                    fmt::format("substr(action, 1, ?{}) = ?{}", params.size() - 1, params.size()));
            } else {
                params.emplace_back(entry.text);
                in_list += (in_list.empty() ? "?" : ", ?") + std::to_string(params.size());
            }
        }
    }
    if (!in_list.empty()) {
        alternatives.push_back("action IN (" + in_list + ")");
    }
    if (alternatives.empty()) {
        sql += " AND 0";
        return;
    }
    sql += " AND (";
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        sql += (i == 0 ? "" : " OR ") + alternatives[i];
    }
    sql += ")";
}

// Milliseconds as the smallest 44-byte clock value of that millisecond.
std::vector<std::uint8_t> hlc_lower_bound(std::uint64_t ms) {
    const types::HlcBytes bytes = types::encode_hlc(types::Hlc{ms, 0, {}});
    return {bytes.begin(), bytes.end()};
}

// The text with "\\", "%" and "_" escaped for LIKE ... ESCAPE '\\', so it matches literally.
std::string escape_like(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

struct WhereClause {
    std::string sql;
    store::SqlParams params;
};

// Parameters are numbered (?N) because the chip's clause binds a varying number of them.
WhereClause build_where(const engine::ComponentRegistry& registry, const AuditFilter& filter) {
    WhereClause where;
    where.sql = " WHERE 1=1";
    add_chip_clause(registry, filter.chip, where.sql, where.params);
    const auto next = [&] { return "?" + std::to_string(where.params.size()); };
    if (filter.user) {
        where.params.emplace_back(blob_of(filter.user->bytes()));
        where.sql += " AND user_id = " + next();
    }
    if (filter.action_prefix) {
        where.params.emplace_back(escape_like(*filter.action_prefix) + "%");
        where.sql += " AND action LIKE " + next() + " ESCAPE '\\'";
    }
    if (filter.device) {
        where.params.emplace_back(blob_of(filter.device->bytes()));
        where.sql += " AND device_id = " + next();
    }
    if (filter.from) {
        where.params.emplace_back(hlc_lower_bound(*filter.from));
        where.sql += " AND hlc >= " + next();
    }
    if (filter.to) {
        where.params.emplace_back(hlc_lower_bound(*filter.to));
        where.sql += " AND hlc < " + next();
    }
    if (filter.search) {
        // The user's text is found as typed: "%" and "_" are not wildcards.
        where.params.emplace_back("%" + escape_like(*filter.search) + "%");
        const std::string pattern = next();
        where.sql += " AND (details_json LIKE " + pattern + " ESCAPE '\\' OR entity LIKE " +
                     pattern + " ESCAPE '\\')";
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

void register_audit_actions(engine::ComponentRegistry& registry, AuditChip chip,
                            std::initializer_list<std::string_view> actions) {
    for (std::string_view action : actions) {
        registry.extension<ChipActions>().add(chip, action, false);
    }
}

void register_audit_prefix(engine::ComponentRegistry& registry, AuditChip chip,
                           std::string_view prefix) {
    registry.extension<ChipActions>().add(chip, prefix, true);
}

std::expected<std::uint64_t, CoreError> count_audit_rows(store::Connection& connection,
                                                         const engine::ComponentRegistry& registry,
                                                         const AuditFilter& filter) {
    const WhereClause where = build_where(registry, filter);
    store::Statement statement =
        VILO_TRY(connection.prepare("SELECT COUNT(*) FROM audit_log" + where.sql));
    VILO_TRY(statement.bind_params(where.params));
    const bool row = VILO_TRY(statement.step());
    return row ? VILO_TRY(statement.column_value<std::uint64_t>(0)) : 0;
}

std::expected<std::vector<AuditRow>, CoreError> page_audit_log(
    store::Connection& connection, const engine::ComponentRegistry& registry,
    const AuditFilter& filter) {
    WhereClause where = build_where(registry, filter);
    where.params.emplace_back(static_cast<std::int64_t>(filter.limit));
    where.params.emplace_back(static_cast<std::int64_t>(filter.offset));
    const std::size_t n = where.params.size();
    store::Statement statement = VILO_TRY(connection.prepare(fmt::format(
        "SELECT device_id, seq, hlc, user_id, action, entity, summary, details_json FROM "
        "audit_log{} ORDER BY hlc DESC, device_id, seq DESC LIMIT ?{} OFFSET ?{}",
        where.sql, n - 1, n)));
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
