// Payloads of the backup and restore history events.
//
// Every backup run and every restore is recorded as an operation, so each PC knows when and
// where the business was last backed up. A completed backup names the archive it wrote with
// its size, BLAKE3 digest and the clock of the snapshot it holds; a failed one carries no id
// of its own (the apply takes the operation's). The free texts (`mode`, `error_code`,
// `error_text`, `reason`) are the backup and restore services' own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kBackupCompletedKind = "adm.backup.completed";
inline constexpr std::string_view kBackupFailedKind = "adm.backup.failed";
inline constexpr std::string_view kRestorePerformedKind = "adm.restore.performed";
inline constexpr std::string_view kRestoreRefusedKind = "adm.restore.refused";

struct BackupCompleted {
    types::Id backup_id;
    types::DeviceId device_id;      // the PC that made the backup
    std::string destination_kind;   // "folder", "usb" or "synced_folder"
    std::string destination_label;  // as the user named it
    std::string file_name;          // of the archive written
    std::uint64_t size_bytes = 0;
    std::array<std::uint8_t, 32> blake3{};  // of the archive file
    types::Hlc snapshot_hlc;                // the clock of the snapshot the archive holds
    bool verified = false;                  // the archive was read back and checked
    std::string app_version;
    std::uint32_t projection_schema_version = 0;
    VILO_RECORD(BackupCompleted, backup_id, device_id, destination_kind, destination_label,
                file_name, size_bytes, blake3, snapshot_hlc, verified, app_version,
                projection_schema_version)
};

struct BackupFailed {
    types::DeviceId device_id;
    std::string destination_kind;
    std::string destination_label;
    std::string error_code;
    std::string error_text;
    VILO_RECORD(BackupFailed, device_id, destination_kind, destination_label, error_code,
                error_text)
};

struct RestorePerformed {
    types::Id backup_id;  // the backup run restored
    types::Hlc snapshot_hlc;
    std::optional<types::DeviceId> old_device_id;  // absent when the PC had no identity
    types::DeviceId new_device_id;                 // a restored PC always gets a new one
    std::string mode;
    VILO_RECORD(RestorePerformed, backup_id, snapshot_hlc, old_device_id, new_device_id, mode)
};

struct RestoreRefused {
    types::DeviceId device_id;  // the PC that refused
    std::string reason;
    VILO_RECORD(RestoreRefused, device_id, reason)
};

}  // namespace vilo::core::records
