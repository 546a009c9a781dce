// The devices table and its reads.

#include "vilo-core/sys/devices.h"

#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/attention/system_attention.h"
#include "vilo-core/audit/audit_log.h"
#include "vilo-core/sys/device_rename.h"
#include "vilo-core/sys/remote_gate.h"
#include "vilo-core/sys/sys_events.h"
#include "vilo-oplog/oplog_store.h"

#include <memory>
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

// The clock of each PC's head operation comes from the operation log's own reader.
constexpr std::string_view kSelectDevices =
    "SELECT device_id, code, name, status, revoked_hlc, wipe_requested, role_label "
    "FROM devices ";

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
    return device;
}

}  // namespace

std::vector<store::Migration> sys_migrations() {
    return {store::Migration{std::string(kSysComponent), 1, std::string(kSysV1)},
            store::Migration{std::string(kSysComponent), 2, std::string(kSysV2)}};
}

void register_sys_component(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kBusinessCreatedOpKind, &kDeviceAdmittedOpKind, &kDeviceRevokedOpKind,
          &kDeviceRetiredOpKind, &kDeviceWipeRequestedOpKind}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<SysProjection>());
    registry.add_migrations(sys_migrations());
    registry.set_admission_hook(&sys_remote_gate);
    registry.register_op_kind(kDeviceRenamedOpKind);
    registry.add_projection(std::make_shared<DeviceRenameProjection>());
    registry.add_lww_table("devices_lww");
    audit::register_audit_prefix(registry, audit::AuditChip::Devices, "sys.device.");
    audit::register_audit_prefix(registry, audit::AuditChip::Devices, "adm.device.");
    attention::register_count_probe(
        registry, attention::system_rank::kDuplicateDeviceCode, {"devices"},
        attention::CountProbe("SELECT COUNT(*) FROM (SELECT code FROM devices WHERE status = "
                              "'active' GROUP BY code HAVING COUNT(*) > 1)",
                              "att-adm-duplicate-device-code", "vilo://adm/devices", 0));
}

std::string device_code_for_index(std::uint64_t index) {
    std::string code;
    for (;;) {
        code.push_back(static_cast<char>('A' + index % 26));
        if (index < 26) {
            break;
        }
        index = index / 26 - 1;
    }
    return {code.rbegin(), code.rend()};
}

std::expected<std::optional<DeviceRecord>, engine::CoreError> get_device(
    store::Connection& connection, const types::DeviceId& device_id) {
    auto rows = VILO_TRY(store::read_rows<engine::CoreError>(
        connection, std::string(kSelectDevices) + "WHERE device_id = ?1", device_from_row,
        device_id));
    if (rows.empty()) {
        return std::nullopt;
    }
    DeviceRecord device = std::move(rows.front());
    device.last_op_hlc = VILO_TRY(oplog::head_hlc(connection, device.device_id));
    return std::optional<DeviceRecord>(std::move(device));
}

std::expected<std::vector<DeviceRecord>, engine::CoreError> list_devices(
    store::Connection& connection) {
    auto devices = VILO_TRY(store::read_rows<engine::CoreError>(
        connection, std::string(kSelectDevices) + "ORDER BY admitted_hlc", device_from_row));
    for (DeviceRecord& device : devices) {
        device.last_op_hlc = VILO_TRY(oplog::head_hlc(connection, device.device_id));
    }
    return devices;
}

}  // namespace vilo::core::sys
