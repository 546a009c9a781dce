// Handing a restored backup over to this PC, and the owner password check it needs.
//
// A backup is restored into a staged database, opened with its own connection and engine,
// which carries the device identity this PC will have afterwards. Before the staged file
// takes over, an active owner of the restored business must prove their password (which
// opens the business root key), and the staged data is handed over: its copies of every
// device-local table are replaced with this PC's own backup configuration, this PC is
// admitted, the PC the backup came from is retired, and the restore is recorded. The live
// database is not touched here.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/adm_backup/backup_config.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_backup {

using engine::CoreError;

struct OwnerKey {
    types::Id owner_id;
    oplog::SigningKey root_key;
};

// The first active owner (or only `owner_id`, when given) whose escrow opens with the
// password, with the root key it holds. An escrow that is missing, damaged or opens with
// another password only moves on to the next owner; when none is left, `Validation`
// "adm-err-wrong-password". A failure of the database is returned as it is.
std::expected<OwnerKey, CoreError> verify_owner_password(store::Connection& connection,
                                                         std::string_view password,
                                                         std::optional<types::Id> owner_id);

struct StagedRestore {
    types::Id backup_id;
    types::Hlc snapshot_hlc;
    // This PC's own configuration, put in place of the restored one.
    std::optional<BackupSchedule> schedule;
    std::vector<BackupDestination> destinations;
    // This PC's name for its admission.
    std::string device_name;
    // The newest clock of the replaced PC that the live database knows.
    std::optional<types::Hlc> old_device_known_hlc;
    // The device identity the restore replaces.
    std::optional<types::DeviceId> old_device_id;
};

// The clock from which the replaced PC is retired: the latest of now (counter 0), the
// replaced PC's newest clock in the restored log and the one the live database knew, each
// with its counter raised by one, all with a zero device part, so every operation the
// replaced PC was seen to make stays valid.
types::Hlc retirement_clock(std::uint64_t now_ms, const std::optional<types::Hlc>& restored_newest,
                            const std::optional<types::Hlc>& known_newest);

// Replaces the staged database's device-local rows with `staged`'s (one transaction), then
// admits this PC, retires the replaced PC when it is another one and records the restore,
// each its own engine write; a later step's failure leaves the earlier ones done. Returns
// the code the admission gave this PC.
std::expected<std::string, CoreError> finish_staged_restore(engine::Engine& engine,
                                                            store::Connection& connection,
                                                            const oplog::SigningKey& root_key,
                                                            const types::Id& owner_id,
                                                            const StagedRestore& staged);

}  // namespace vilo::core::adm_backup
