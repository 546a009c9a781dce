// The history of backups and restores, shared by every PC of the business.
//
// Every backup attempt on a destination, every restore and every refused restore is one
// signed operation, so each PC knows how the backups of the others went and every one gets
// an audit row. Backup attempts are also kept in `backup_history`, which the backup screens
// list and the status and attention builders query; restores stay in the logs only. A
// failed attempt's row is keyed by the first 16 bytes of its operation's hash, so a rebuild
// gives every row back with the same key. When two completed attempts name the same backup
// id, the one with the smaller clock keeps the row on every PC.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/records/backup_history.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_backup {

using engine::CoreError;

// No permission key: the backup run and the restore record what happened.
extern const engine::OpKind kBackupCompletedOpKind;
extern const engine::OpKind kBackupFailedOpKind;
extern const engine::OpKind kRestorePerformedOpKind;
extern const engine::OpKind kRestoreRefusedOpKind;

// The four kinds, the history projection, the migration and the two device-local tables.
void register_backup_component(engine::ComponentRegistry& registry);

class BackupHistoryProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// ---- Commands: one engine write, one operation each ----

std::expected<void, CoreError> record_backup_completed(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       std::optional<types::Id> actor_user_id,
                                                       const records::BackupCompleted& completed);

std::expected<void, CoreError> record_backup_failed(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    std::optional<types::Id> actor_user_id,
                                                    const records::BackupFailed& failed);

// Names this PC as the one that refused.
std::expected<void, CoreError> record_restore_refused(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      std::optional<types::Id> actor_user_id,
                                                      std::string_view reason);

std::expected<void, CoreError> record_restore_performed(engine::Engine& engine,
                                                        store::Connection& connection,
                                                        std::optional<types::Id> actor_user_id,
                                                        const records::RestorePerformed& restore);

// ---- Reads ----

struct BackupHistoryEntry {
    // Only a successful attempt's id is read back.
    std::optional<types::Id> backup_id;
    types::DeviceId device_id;
    // The PC's code; none for a PC this PC does not know.
    std::optional<std::string> device_code;
    std::string destination_kind;
    std::string destination_label;
    std::optional<std::string> file_name;
    std::optional<std::int64_t> size_bytes;
    bool verified = false;
    bool ok = false;
    std::optional<std::string> error_code;
    std::optional<std::string> error_text;
    types::Hlc hlc;

    friend bool operator==(const BackupHistoryEntry&, const BackupHistoryEntry&) = default;
};

// At most `limit` attempts, newest first.
std::expected<std::vector<BackupHistoryEntry>, CoreError> list_backup_history(
    store::Connection& connection, std::uint64_t limit);

// The device's newest failure on a destination (by label) that has not been tried since:
// the destination that is still failing.
std::expected<std::optional<BackupHistoryEntry>, CoreError> latest_open_backup_failure(
    store::Connection& connection, const types::DeviceId& device_id);

// The newest successful and verified attempt of any PC.
std::expected<std::optional<BackupHistoryEntry>, CoreError> latest_verified_backup(
    store::Connection& connection);

}  // namespace vilo::core::adm_backup
