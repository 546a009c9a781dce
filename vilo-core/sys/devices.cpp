// The devices table and its reads.

#include "vilo-core/sys/devices.h"

#include <string>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::sys {

namespace {

constexpr std::string_view kSysV1 = R"sql(
CREATE TABLE business (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    business_id BLOB NOT NULL,
    root_pubkey BLOB NOT NULL,
    founding_device BLOB NOT NULL,
    created_wall INTEGER NOT NULL
);
CREATE TABLE devices (
    device_id BLOB PRIMARY KEY,
    code TEXT NOT NULL,
    name TEXT NOT NULL,
    role_label TEXT,
    status TEXT NOT NULL CHECK (status IN ('active','revoked','retired')),
    admitted_hlc BLOB,
    admitted_by BLOB,
    revoked_hlc BLOB,
    revoke_reason TEXT,
    wipe_requested INTEGER NOT NULL DEFAULT 0,
    last_op_hlc BLOB,
    app_version TEXT
);
CREATE INDEX devices_code ON devices(code);
)sql";

// Per-field last-writer-wins of a device's name and role label.
constexpr std::string_view kSysV2 = R"sql(
CREATE TABLE devices_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
)sql";

// The eighth column is the clock of the PC's head operation in the log.
constexpr std::string_view kSelectDevices =
    "SELECT devices.device_id, code, name, status, revoked_hlc, wipe_requested, role_label, "
    "(SELECT o.hlc FROM oplog_heads h JOIN oplog o ON o.device_id = h.device_id "
    "AND o.seq = h.seq WHERE h.device_id = devices.device_id) FROM devices ";

std::expected<std::optional<types::Hlc>, engine::CoreError> optional_hlc(
    const store::Statement& row, int column) {
    const auto bytes = VILO_TRY(row.column_value<std::optional<std::vector<std::uint8_t>>>(column));
    if (!bytes) {
        return std::nullopt;
    }
    return std::optional<types::Hlc>(VILO_TRY(types::decode_hlc(*bytes)));
}

std::expected<DeviceRecord, engine::CoreError> device_from_row(const store::Statement& row) {
    DeviceRecord device;
    device.device_id = VILO_TRY(
        types::device_id_from_blob(VILO_TRY(row.column_value<std::vector<std::uint8_t>>(0))));
    device.code = VILO_TRY(row.column_value<std::string>(1));
    device.name = VILO_TRY(row.column_value<std::string>(2));
    device.status = VILO_TRY(row.column_value<std::string>(3));
    device.revoked_hlc = VILO_TRY(optional_hlc(row, 4));
    device.wipe_requested = VILO_TRY(row.column_value<bool>(5));
    device.role_label = VILO_TRY(row.column_value<std::optional<std::string>>(6));
    device.last_op_hlc = VILO_TRY(optional_hlc(row, 7));
    return device;
}

}  // namespace

std::vector<store::Migration> sys_migrations() {
    return {store::Migration{std::string(kSysComponent), 1, std::string(kSysV1)},
            store::Migration{std::string(kSysComponent), 2, std::string(kSysV2)}};
}

std::expected<std::optional<DeviceRecord>, engine::CoreError> get_device(
    store::Connection& connection, const types::DeviceId& device_id) {
    auto rows = VILO_TRY(store::read_rows<engine::CoreError>(
        connection, std::string(kSelectDevices) + "WHERE device_id = ?1", device_from_row,
        device_id));
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::optional<DeviceRecord>(std::move(rows.front()));
}

std::expected<std::vector<DeviceRecord>, engine::CoreError> list_devices(
    store::Connection& connection) {
    return store::read_rows<engine::CoreError>(
        connection, std::string(kSelectDevices) + "ORDER BY admitted_hlc", device_from_row);
}

}  // namespace vilo::core::sys
