// The backup component's migration and this PC's destinations and schedule.

#include "vilo-core/adm_backup/backup_config.h"

#include <span>

#include "vilo-core/records/enum_column.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_backup {

namespace {

constexpr std::string_view kBackupV1 = R"sql(
-- The replicated history of every PC's backup attempts, and this PC's own (device-local)
-- backup destinations and schedule.
CREATE TABLE backup_history (
    backup_id BLOB PRIMARY KEY,
    device_id BLOB,
    destination_kind TEXT,
    destination_label TEXT,
    file_name TEXT,
    size_bytes INTEGER,
    blake3 BLOB,
    snapshot_hlc BLOB,
    verified INTEGER,
    ok INTEGER NOT NULL,
    error_code TEXT,
    error_text TEXT,
    app_version TEXT,
    projection_schema_version INTEGER,
    hlc BLOB NOT NULL
);
CREATE INDEX backup_history_hlc ON backup_history(hlc);
CREATE TABLE backup_destinations (
    id BLOB PRIMARY KEY,
    kind TEXT CHECK (kind IN ('folder','usb','synced_folder')),
    label TEXT,
    path TEXT,
    usb_volume_id TEXT,
    enabled INTEGER,
    last_ok_at INTEGER,
    last_error TEXT
);
CREATE TABLE backup_schedule (
    id INTEGER PRIMARY KEY CHECK(id=1),
    at_day_close INTEGER NOT NULL DEFAULT 1,
    every_hours INTEGER NOT NULL DEFAULT 3,
    keep_daily INTEGER DEFAULT 7,
    keep_weekly INTEGER DEFAULT 4,
    keep_monthly INTEGER DEFAULT 12,
    integrity_check INTEGER DEFAULT 1,
    last_run_at INTEGER
);
)sql";

constexpr std::uint8_t kMaxEveryHours = 12;
constexpr std::uint8_t kMaxKeep = 60;

std::expected<BackupDestination, CoreError> destination_from_row(const store::Statement& row) {
    BackupDestination out;
    out.id =
        VILO_TRY(types::id_from_blob(VILO_TRY(row.column_value<std::span<const std::uint8_t>>(0))));
    const auto kind_text = VILO_TRY(row.column_value<std::optional<std::string_view>>(1));
    const auto kind = records::parse_snake_case_column<DestinationKind>(kind_text.value_or(""));
    if (!kind) {
        return std::unexpected(
            CoreError::encoding("destination kind " + std::string(kind_text.value_or(""))));
    }
    out.kind = *kind;
    out.label = VILO_TRY(row.column_value<std::optional<std::string>>(2)).value_or("");
    out.path = VILO_TRY(row.column_value<std::optional<std::string>>(3)).value_or("");
    out.usb_volume_id = VILO_TRY(row.column_value<std::optional<std::string>>(4));
    out.enabled = VILO_TRY(row.column_value<std::optional<bool>>(5)).value_or(false);
    out.last_ok_at = VILO_TRY(row.column_value<std::optional<std::int64_t>>(6));
    out.last_error = VILO_TRY(row.column_value<std::optional<std::string>>(7));
    return out;
}

}  // namespace

std::string_view destination_kind_column(DestinationKind kind) {
    return records::snake_case_column(kind, "destination kind out of range");
}

std::vector<store::Migration> backup_migrations() {
    return {{std::string(kBackupComponent), 1, std::string(kBackupV1)}};
}

std::expected<std::vector<BackupDestination>, CoreError> list_backup_destinations(
    store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT id, kind, label, path, usb_volume_id, enabled, last_ok_at, last_error "
        "FROM backup_destinations ORDER BY label, id",
        destination_from_row);
}

std::expected<void, CoreError> save_backup_destination(store::Connection& connection,
                                                       const BackupDestination& destination) {
    VILO_TRY(connection.execute(
        "INSERT INTO backup_destinations (id, kind, label, path, usb_volume_id, enabled, "
        "last_ok_at, last_error) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        destination.id, destination_kind_column(destination.kind), destination.label,
        destination.path, destination.usb_volume_id, destination.enabled, destination.last_ok_at,
        destination.last_error));
    return {};
}

std::expected<void, CoreError> record_backup_destination_result(store::Connection& connection,
                                                                const types::Id& destination_id,
                                                                const DestinationOutcome& outcome) {
    if (const auto* ok = std::get_if<DestinationSucceeded>(&outcome)) {
        VILO_TRY(connection.execute(
            "UPDATE backup_destinations SET last_ok_at = ?2, last_error = NULL WHERE id = ?1",
            destination_id, ok->at_ms));
    } else {
        VILO_TRY(connection.execute("UPDATE backup_destinations SET last_error = ?2 WHERE id = ?1",
                                    destination_id, std::get<DestinationFailed>(outcome).error));
    }
    return {};
}

std::expected<BackupSchedule, CoreError> load_backup_schedule(store::Connection& connection) {
    auto stored = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT at_day_close, every_hours, keep_daily, keep_weekly, keep_monthly, "
        "integrity_check, last_run_at FROM backup_schedule WHERE id = 1",
        [](const store::Statement& row) -> std::expected<BackupSchedule, CoreError> {
            return BackupSchedule{VILO_TRY(row.column_value<bool>(0)),
                                  VILO_TRY(row.column_value<std::uint8_t>(1)),
                                  VILO_TRY(row.column_value<std::uint8_t>(2)),
                                  VILO_TRY(row.column_value<std::uint8_t>(3)),
                                  VILO_TRY(row.column_value<std::uint8_t>(4)),
                                  VILO_TRY(row.column_value<bool>(5)),
                                  VILO_TRY(row.column_value<std::optional<std::int64_t>>(6))};
        }));
    return stored.value_or(BackupSchedule{});
}

std::expected<void, CoreError> save_backup_schedule(store::Connection& connection,
                                                    const BackupSchedule& schedule) {
    if (schedule.every_hours < 1 || schedule.every_hours > kMaxEveryHours) {
        return std::unexpected(CoreError::validation("adm-err-every-hours"));
    }
    for (const std::uint8_t keep :
         {schedule.keep_daily, schedule.keep_monthly, schedule.keep_weekly}) {
        if (keep < 1 || keep > kMaxKeep) {
            return std::unexpected(CoreError::validation("adm-err-keep"));
        }
    }
    VILO_TRY(connection.execute(
        "INSERT INTO backup_schedule (id, at_day_close, every_hours, keep_daily, keep_weekly, "
        "keep_monthly, integrity_check, last_run_at) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7) "
        "ON CONFLICT(id) DO UPDATE SET at_day_close = excluded.at_day_close, "
        "every_hours = excluded.every_hours, keep_daily = excluded.keep_daily, "
        "keep_weekly = excluded.keep_weekly, keep_monthly = excluded.keep_monthly, "
        "integrity_check = excluded.integrity_check, last_run_at = excluded.last_run_at",
        schedule.at_day_close, schedule.every_hours, schedule.keep_daily, schedule.keep_weekly,
        schedule.keep_monthly, schedule.integrity_check, schedule.last_run_at));
    return {};
}

}  // namespace vilo::core::adm_backup
