// The hardware table, its reads and the two writes that keep one default per kind.

#include "vilo-core/local/hardware.h"

#include <algorithm>
#include <span>

#include "vilo-core/records/enum_column.h"
#include "vilo-store/read_rows.h"
#include "vilo-store/transaction.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::local {

namespace {

// This PC's printers, cash drawer and scanner; device-local.
constexpr std::string_view kHardwareV1 = R"sql(
CREATE TABLE hardware (
    id BLOB PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('receipt_printer','a4_printer','label_printer',
                                       'cash_drawer','scanner')),
    name TEXT NOT NULL,
    connection TEXT NOT NULL CHECK (connection IN ('usb','lan','serial','os_printer',
                                                   'keyboard_wedge','printer_kick')),
    address TEXT NOT NULL DEFAULT '',
    settings_json TEXT NOT NULL DEFAULT '{}',
    is_default INTEGER NOT NULL DEFAULT 0,
    last_status TEXT NOT NULL DEFAULT 'untested',
    last_checked_at INTEGER
);
)sql";

constexpr std::string_view kSelectHardware =
    "SELECT id, kind, name, connection, address, settings_json, is_default, last_status, "
    "last_checked_at FROM hardware ";

std::expected<Hardware, CoreError> hardware_from_row(const store::Statement& row) {
    Hardware out;
    out.id =
        VILO_TRY(types::id_from_blob(VILO_TRY(row.column_value<std::span<const std::uint8_t>>(0))));
    const auto kind_text = VILO_TRY(row.column_value<std::string_view>(1));
    const auto kind = records::parse_snake_case_column<HardwareKind>(kind_text);
    if (!kind) {
        return std::unexpected(CoreError::encoding("hardware kind " + std::string(kind_text)));
    }
    out.kind = *kind;
    out.name = VILO_TRY(row.column_value<std::string>(2));
    out.connection = VILO_TRY(row.column_value<std::string>(3));
    out.address = VILO_TRY(row.column_value<std::string>(4));
    out.settings_json = VILO_TRY(row.column_value<std::string>(5));
    out.is_default = VILO_TRY(row.column_value<bool>(6));
    out.last_status = VILO_TRY(row.column_value<std::string>(7));
    out.last_checked_at = VILO_TRY(row.column_value<std::optional<std::int64_t>>(8));
    return out;
}

template <class... Args>
std::expected<std::optional<Hardware>, CoreError> first_hardware(store::Connection& connection,
                                                                 std::string_view where,
                                                                 const Args&... args) {
    return store::first_row<CoreError>(
        connection, std::string(kSelectHardware) + std::string(where), hardware_from_row, args...);
}

// Gives the kind a default when it has rows and none is the default: the first row other
// than `keep_last` by name, then by id (`keep_last` only when it is the kind's only row).
std::expected<void, CoreError> promote_default(store::Connection& connection, HardwareKind kind,
                                               const types::Id& keep_last) {
    VILO_TRY(connection.execute(
        "UPDATE hardware SET is_default = 1 WHERE id = (SELECT id FROM hardware WHERE kind = ?1 "
        "ORDER BY id = ?2, name COLLATE NOCASE, id LIMIT 1) "
        "AND NOT EXISTS (SELECT 1 FROM hardware WHERE kind = ?1 AND is_default = 1)",
        hardware_kind_column(kind), keep_last));
    return {};
}

}  // namespace

std::string_view hardware_kind_column(HardwareKind kind) {
    return records::snake_case_column(kind, "hardware kind out of range");
}

std::vector<store::Migration> hardware_migrations() {
    return {{std::string(kHardwareComponent), 1, std::string(kHardwareV1)}};
}

void register_hardware_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(hardware_migrations());
    registry.add_device_local_table("hardware");
}

std::expected<std::optional<Hardware>, CoreError> load_default_hardware(
    store::Connection& connection, HardwareKind kind) {
    return first_hardware(connection, "WHERE kind = ?1 AND is_default = 1",
                          hardware_kind_column(kind));
}

std::expected<std::optional<Hardware>, CoreError> load_hardware(store::Connection& connection,
                                                                const types::Id& id) {
    return first_hardware(connection, "WHERE id = ?1", id);
}

std::expected<std::vector<Hardware>, CoreError> list_hardware(store::Connection& connection) {
    auto rows = VILO_TRY(store::read_rows<CoreError>(
        connection, std::string(kSelectHardware) + "ORDER BY name COLLATE NOCASE, id",
        hardware_from_row));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Hardware& a, const Hardware& b) { return a.kind < b.kind; });
    return rows;
}

std::expected<void, CoreError> save_hardware(store::Connection& connection,
                                             const Hardware& hardware) {
    const std::string_view name = types::trim_unicode_space(hardware.name);
    if (name.empty()) {
        return std::unexpected(CoreError::validation("adm-err-hardware-name"));
    }
    const std::string_view kind = hardware_kind_column(hardware.kind);
    store::Savepoint savepoint = VILO_TRY(store::Savepoint::begin(connection, "save_hardware"));
    const auto others = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM hardware WHERE kind = ?1 AND id <> ?2", kind, hardware.id));
    const auto previous = VILO_TRY(load_hardware(connection, hardware.id));
    const bool is_default = others.value_or(0) == 0 || hardware.is_default;
    if (is_default) {
        VILO_TRY(connection.execute("UPDATE hardware SET is_default = 0 WHERE kind = ?1", kind));
    }
    VILO_TRY(connection.execute(
        "INSERT INTO hardware (id, kind, name, connection, address, settings_json, is_default, "
        "last_status, last_checked_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT(id) DO UPDATE SET kind = excluded.kind, name = excluded.name, "
        "connection = excluded.connection, address = excluded.address, "
        "settings_json = excluded.settings_json, is_default = excluded.is_default",
        hardware.id, kind, name, hardware.connection, hardware.address, hardware.settings_json,
        is_default, hardware.last_status, hardware.last_checked_at));
    // The kind the device left, or whose default it gave up, gets a new default.
    if (previous && previous->is_default) {
        VILO_TRY(promote_default(connection, previous->kind, hardware.id));
    }
    VILO_TRY(promote_default(connection, hardware.kind, hardware.id));
    VILO_TRY(savepoint.commit());
    return {};
}

std::expected<void, CoreError> delete_hardware(store::Connection& connection, const types::Id& id) {
    store::Savepoint savepoint = VILO_TRY(store::Savepoint::begin(connection, "delete_hardware"));
    const auto deleted = VILO_TRY(load_hardware(connection, id));
    if (!deleted) {
        return {};
    }
    VILO_TRY(connection.execute("DELETE FROM hardware WHERE id = ?1", id));
    if (deleted->is_default) {
        VILO_TRY(connection.execute(
            "UPDATE hardware SET is_default = 1 WHERE id = (SELECT id FROM hardware WHERE kind = "
            "?1 ORDER BY name COLLATE NOCASE, id LIMIT 1)",
            hardware_kind_column(deleted->kind)));
    }
    VILO_TRY(savepoint.commit());
    return {};
}

}  // namespace vilo::core::local
