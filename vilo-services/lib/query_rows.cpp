// The row readers and their queries.

#include "vilo-services/lib/query_rows.h"

#include <array>
#include <utility>

#include "vilo-core/perm/permission_check.h"
#include "vilo-store/read_rows.h"
#include "vilo-store/statement.h"

namespace vilo::services {

namespace {

using store::Statement;

// A refused stored value is the wrapper's conversion failure carrying the value error's text;
// any other column fault the wrapper's type error.
CoreError row_error(const store::ColumnError& e) {
    if (const auto* refused = e.value_error()) {
        return CoreError::Sqlite{store::SqliteError::mismatch(refused->message())};
    }
    return CoreError::Sqlite{store::SqliteError(e)};
}

template <class T>
std::expected<T, CoreError> col(const Statement& row, int column) {
    auto value = row.column_value<T>(column);
    if (!value) {
        return std::unexpected(row_error(value.error()));
    }
    return std::move(*value);
}

using BlobView = std::span<const std::uint8_t>;

std::expected<types::Id, CoreError> id_of(BlobView bytes) {
    auto id = types::id_from_blob(bytes);
    if (!id) {
        return std::unexpected(
            CoreError::Sqlite{store::SqliteError::mismatch(id.error().message())});
    }
    return *id;
}

template <class T, class Map, class... Args>
ListResult<T> rows(store::Connection& connection, std::string_view sql, Map map,
                   const Args&... args) {
    return store::read_rows<CoreError>(connection, sql, map, args...);
}

std::expected<std::string, CoreError> text0(const Statement& row) {
    return col<std::string>(row, 0);
}

std::expected<NamedRow, CoreError> id_and_name(const Statement& row) {
    return NamedRow{VILO_TRY(col<types::Id>(row, 0)),
                    std::string(VILO_TRY(col<std::string_view>(row, 1)))};
}

struct PickSource {
    std::string_view name;
    std::string_view sql;
    bool text_key;
};

constexpr std::array<PickSource, 9> kPickSources = {{
    {"items", "SELECT id, name FROM items WHERE item_type = 'stock' ORDER BY name, id", false},
    {"devices",
     "SELECT code, code || ' ' || name FROM devices WHERE status = 'active' ORDER BY code", true},
    {"cashiers", "SELECT id, display_name FROM users WHERE active = 1 ORDER BY display_name",
     false},
    {"salespeople", "SELECT id, display_name FROM users WHERE active = 1 ORDER BY display_name, id",
     false},
    {"customers",
     "SELECT id, name FROM parties WHERE is_customer = 1 AND is_system = 0 AND active = 1\n"
     "             AND merged_into IS NULL ORDER BY name_norm",
     false},
    {"suppliers",
     "SELECT id, name FROM parties WHERE is_supplier = 1 AND is_system = 0 AND active = 1\n"
     "             AND merged_into IS NULL ORDER BY name_norm",
     false},
    {"campaigns",
     "SELECT id, name FROM crm_campaigns WHERE status != 'draft'\n"
     "             ORDER BY started_at DESC, id",
     false},
    {"categories", "SELECT id, name FROM categories WHERE active = 1 ORDER BY name", false},
    {"price_lists", "SELECT id, name FROM price_lists WHERE active = 1 ORDER BY name", false},
}};

std::expected<void, CoreError> require(store::Connection& connection,
                                       const core::perm::Actor& actor, std::string_view key) {
    if (!VILO_TRY(core::perm::check_permission(connection, actor, key))) {
        return std::unexpected(CoreError::forbidden(std::string(key)));
    }
    return {};
}

}  // namespace

ListResult<std::string> schema_object_names(store::Connection& connection, std::string_view type) {
    return rows<std::string>(
        connection, "SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite_%'",
        text0, type);
}

ListResult<Bytes> database_device_ids(store::Connection& connection) {
    return rows<Bytes>(connection, "SELECT device_id FROM devices",
                       [](const Statement& row) { return col<Bytes>(row, 0); });
}

ListResult<std::string> diagnostics_table_names(store::Connection& connection) {
    return rows<std::string>(connection,
                             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite_%' ORDER BY name",
                             text0);
}

ListResult<oplog::AuthorOpCount> operations_per_device(store::Connection& connection) {
    auto counts = oplog::operations_per_device(connection);
    if (!counts) {
        return std::unexpected(CoreError::Sqlite{std::move(counts).error()});
    }
    return std::move(*counts);
}

ListResult<std::string> integrity_rows(store::Connection& connection) {
    return rows<std::string>(connection, "PRAGMA integrity_check", text0);
}

ListResult<OpeningCustomer> opening_customers(store::Connection& connection,
                                              const types::Id& walk_in_customer) {
    return rows<OpeningCustomer>(
        connection,
        "SELECT id, name FROM parties WHERE is_customer = 1 AND active = 1 AND id != ?1\n"
        "          ORDER BY name COLLATE NOCASE",
        [](const Statement& row) -> std::expected<OpeningCustomer, CoreError> {
            return OpeningCustomer{VILO_TRY(col<Bytes>(row, 0)),
                                   VILO_TRY(col<std::string>(row, 1))};
        },
        walk_in_customer);
}

ListResult<OpeningSupplier> opening_suppliers(store::Connection& connection,
                                              const types::Id& walk_in_supplier) {
    return rows<OpeningSupplier>(
        connection,
        "SELECT p.id, p.name,\n"
        "                (SELECT COALESCE(SUM(d.total), 0) FROM documents d\n"
        "                   JOIN pur_doc_ext e ON e.document_id = d.id\n"
        "                  WHERE e.is_opening = 1 AND d.party_id = p.id AND d.status != "
        "'cancelled'),\n"
        "                (SELECT COUNT(*) FROM documents d JOIN pur_doc_ext e ON e.document_id = "
        "d.id\n"
        "                  WHERE e.is_opening = 1 AND d.party_id = p.id AND d.status != "
        "'cancelled')\n"
        "           FROM parties p WHERE p.is_supplier = 1 AND p.active = 1 AND p.id != ?1\n"
        "          ORDER BY p.name COLLATE NOCASE",
        [](const Statement& row) -> std::expected<OpeningSupplier, CoreError> {
            return OpeningSupplier{VILO_TRY(col<Bytes>(row, 0)), VILO_TRY(col<std::string>(row, 1)),
                                   VILO_TRY(col<std::int64_t>(row, 2)),
                                   VILO_TRY(col<std::int64_t>(row, 3))};
        },
        walk_in_supplier);
}

ListResult<CategoryRow> list_active_categories(store::Connection& connection) {
    return rows<CategoryRow>(
        connection,
        "SELECT id, parent_id, name FROM categories WHERE active = 1 ORDER BY name COLLATE NOCASE",
        [](const Statement& row) -> std::expected<CategoryRow, CoreError> {
            // The order of the checks decides which fault of a bad row is reported.
            const auto parent = VILO_TRY(col<std::optional<BlobView>>(row, 1));
            const BlobView id = VILO_TRY(col<BlobView>(row, 0));
            CategoryRow out{VILO_TRY(id_of(id)), std::nullopt, {}};
            if (parent) {
                out.parent_id = VILO_TRY(id_of(*parent));
            }
            out.name = VILO_TRY(col<std::string>(row, 2));
            return out;
        });
}

ListResult<NamedRow> list_active_price_lists(store::Connection& connection) {
    return rows<NamedRow>(
        connection,
        "SELECT id, name FROM price_lists WHERE active = 1 ORDER BY name COLLATE NOCASE",
        id_and_name);
}

ListResult<NamedRow> list_active_brands(store::Connection& connection) {
    return rows<NamedRow>(
        connection, "SELECT id, name FROM brands WHERE active = 1 ORDER BY name COLLATE NOCASE",
        id_and_name);
}

ListResult<PickEntry> report_pick_list(store::Connection& connection,
                                       const core::perm::Actor& actor, std::string_view source) {
    VILO_TRY(require(connection, actor, "rep.view"));
    const PickSource* found = nullptr;
    for (const PickSource& s : kPickSources) {
        if (s.name == source) {
            found = &s;
        }
    }
    if (found == nullptr) {
        return std::unexpected(CoreError::not_found("report filter source " + std::string(source)));
    }
    if (source == "campaigns") {
        VILO_TRY(require(connection, actor, "crm.campaign.send"));
    }
    const bool text_key = found->text_key;
    return rows<PickEntry>(connection, found->sql,
                           [text_key](const Statement& row) -> std::expected<PickEntry, CoreError> {
                               PickEntry entry;
                               if (text_key) {
                                   entry.key = VILO_TRY(col<std::string>(row, 0));
                               } else {
                                   // A key of the wrong length keeps its row, with an empty key.
                                   const BlobView id = VILO_TRY(col<BlobView>(row, 0));
                                   if (auto parsed = types::id_from_blob(id)) {
                                       entry.key = parsed->text();
                                   }
                               }
                               entry.label = VILO_TRY(col<std::string>(row, 1));
                               return entry;
                           });
}

ListResult<std::string> customer_tags(store::Connection& connection) {
    return rows<std::string>(
        connection,
        "SELECT DISTINCT t.value FROM parties p, json_each(p.tags_json) t\n"
        "         WHERE p.is_customer = 1 AND p.is_system = 0 AND p.merged_into IS NULL\n"
        "         ORDER BY t.value",
        text0);
}

}  // namespace vilo::services
