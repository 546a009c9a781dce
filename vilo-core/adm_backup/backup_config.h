// This PC's backup configuration: where its backups go and when they are due.
//
// Destinations and the schedule are device-local: no operation changes them, they are never
// sent to another PC, and a restore puts back the restoring PC's own rows. They are changed
// by plain statements in the callers' store jobs, which check the permissions. Migration
// step "adm_backup" 1 creates them together with the replicated backup history.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_backup {

using engine::CoreError;

inline constexpr std::string_view kBackupComponent = "adm_backup";

// Stored as "folder", "usb", "synced_folder".
VILO_ENUM(DestinationKind, Folder, Usb, SyncedFolder)

std::string_view destination_kind_column(DestinationKind kind);

struct BackupDestination {
    types::Id id;
    DestinationKind kind = DestinationKind::Folder;
    std::string label;
    std::string path;
    // For a removable drive: the volume the backup run recognises it by.
    std::optional<std::string> usb_volume_id;
    bool enabled = false;
    std::optional<std::int64_t> last_ok_at;
    // The last failed run's text, cleared by a success.
    std::optional<std::string> last_error;

    friend bool operator==(const BackupDestination&, const BackupDestination&) = default;
};

// What a PC without a stored schedule uses: day close on, every 3 hours, keep 7 daily,
// 4 weekly and 12 monthly backups, integrity check on, no run yet.
struct BackupSchedule {
    bool at_day_close = true;
    std::uint8_t every_hours = 3;  // 1 to 12
    std::uint8_t keep_daily = 7;   // each keep count 1 to 60
    std::uint8_t keep_weekly = 4;
    std::uint8_t keep_monthly = 12;
    bool integrity_check = true;
    std::optional<std::int64_t> last_run_at;

    friend bool operator==(const BackupSchedule&, const BackupSchedule&) = default;
};

// The result of one run on one destination.
struct DestinationSucceeded {
    std::int64_t at_ms = 0;
};
struct DestinationFailed {
    std::string error;
};
using DestinationOutcome = std::variant<DestinationSucceeded, DestinationFailed>;

// "adm_backup" 1: `backup_history`, `backup_destinations`, `backup_schedule`.
std::vector<store::Migration> backup_migrations();

// By label, then id. A stored kind outside the three fails with `Encoding` "destination
// kind <text>".
std::expected<std::vector<BackupDestination>, CoreError> list_backup_destinations(
    store::Connection& connection);

// A plain insert: an id already stored fails with the database's constraint error.
std::expected<void, CoreError> save_backup_destination(store::Connection& connection,
                                                       const BackupDestination& destination);

// A success sets the time and clears the error; a failure keeps the last success. An unknown
// id changes nothing.
std::expected<void, CoreError> record_backup_destination_result(store::Connection& connection,
                                                                const types::Id& destination_id,
                                                                const DestinationOutcome& outcome);

std::expected<BackupSchedule, CoreError> load_backup_schedule(store::Connection& connection);

// `Validation` "adm-err-every-hours" for an interval outside 1 to 12, then "adm-err-keep" for
// a keep count outside 1 to 60 (daily, monthly, weekly in that order); nothing is written.
std::expected<void, CoreError> save_backup_schedule(store::Connection& connection,
                                                    const BackupSchedule& schedule);

}  // namespace vilo::core::adm_backup
