// The backup and restore kinds, the history projection, the commands and the reads.

#include "vilo-core/adm_backup/backup_history.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <variant>

#include "vilo-core/adm_backup/backup_config.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_backup {

namespace {

using records::BackupCompleted;
using records::BackupFailed;
using records::RestorePerformed;
using records::RestoreRefused;

// One statement for both outcomes: a row is only added, and of two operations naming one
// backup id the one with the smaller clock keeps it, in whatever order they arrive.
constexpr std::string_view kUpsertAttempt =
    "INSERT INTO backup_history (backup_id, device_id, destination_kind, destination_label, "
    "file_name, size_bytes, blake3, snapshot_hlc, verified, ok, error_code, error_text, "
    "app_version, projection_schema_version, hlc) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15) "
    "ON CONFLICT(backup_id) DO UPDATE SET device_id = excluded.device_id, "
    "destination_kind = excluded.destination_kind, "
    "destination_label = excluded.destination_label, file_name = excluded.file_name, "
    "size_bytes = excluded.size_bytes, blake3 = excluded.blake3, "
    "snapshot_hlc = excluded.snapshot_hlc, verified = excluded.verified, ok = excluded.ok, "
    "error_code = excluded.error_code, error_text = excluded.error_text, "
    "app_version = excluded.app_version, "
    "projection_schema_version = excluded.projection_schema_version, hlc = excluded.hlc "
    "WHERE excluded.hlc < backup_history.hlc";

constexpr std::string_view kSelectEntries =
    "SELECT h.backup_id, h.device_id, d.code, h.destination_kind, h.destination_label, "
    "h.file_name, h.size_bytes, h.verified, h.ok, h.error_code, h.error_text, h.hlc "
    "FROM backup_history h LEFT JOIN devices d ON d.device_id = h.device_id ";

std::expected<engine::ProjectionOutcome, CoreError> apply_completed(store::Connection& connection,
                                                                    const oplog::Envelope& op) {
    const auto done = VILO_TRY(engine::read_op_payload<BackupCompleted>(op));
    VILO_TRY(connection.execute(kUpsertAttempt, done.backup_id, done.device_id,
                                done.destination_kind, done.destination_label, done.file_name,
                                done.size_bytes, done.blake3, done.snapshot_hlc, done.verified, 1,
                                nullptr, nullptr, done.app_version, done.projection_schema_version,
                                op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<engine::ProjectionOutcome, CoreError> apply_failed(store::Connection& connection,
                                                                 const oplog::Envelope& op) {
    const auto failed = VILO_TRY(engine::read_op_payload<BackupFailed>(op));
    // The failure carries no id of its own: its operation's hash names it.
    const std::span<const std::uint8_t> id = std::span(op.hash).first(types::Id::kBytes);
    VILO_TRY(connection.execute(kUpsertAttempt, id, failed.device_id, failed.destination_kind,
                                failed.destination_label, nullptr, nullptr, nullptr, nullptr,
                                nullptr, 0, failed.error_code, failed.error_text, nullptr, nullptr,
                                op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<BackupHistoryEntry, CoreError> entry_from_row(const store::Statement& row) {
    using Bytes = std::span<const std::uint8_t>;
    BackupHistoryEntry entry;
    entry.ok = VILO_TRY(row.column_value<bool>(8));
    if (entry.ok) {
        entry.backup_id = VILO_TRY(types::id_from_blob(VILO_TRY(row.column_value<Bytes>(0))));
    }
    entry.device_id = VILO_TRY(types::device_id_from_blob(VILO_TRY(row.column_value<Bytes>(1))));
    entry.device_code = VILO_TRY(row.column_value<std::optional<std::string>>(2));
    entry.destination_kind = VILO_TRY(row.column_value<std::optional<std::string>>(3)).value_or("");
    entry.destination_label =
        VILO_TRY(row.column_value<std::optional<std::string>>(4)).value_or("");
    entry.file_name = VILO_TRY(row.column_value<std::optional<std::string>>(5));
    entry.size_bytes = VILO_TRY(row.column_value<std::optional<std::int64_t>>(6));
    entry.verified = VILO_TRY(row.column_value<std::optional<bool>>(7)).value_or(false);
    entry.error_code = VILO_TRY(row.column_value<std::optional<std::string>>(9));
    entry.error_text = VILO_TRY(row.column_value<std::optional<std::string>>(10));
    entry.hlc = VILO_TRY(row.column_value<types::Hlc>(11));
    return entry;
}

}  // namespace

const engine::OpKind kBackupCompletedOpKind{std::nullopt, records::kBackupCompletedKind, 1, true,
                                            &engine::describe_record<BackupCompleted>};
const engine::OpKind kBackupFailedOpKind{std::nullopt, records::kBackupFailedKind, 1, true,
                                         &engine::describe_record<BackupFailed>};
const engine::OpKind kRestorePerformedOpKind{std::nullopt, records::kRestorePerformedKind, 1, true,
                                             &engine::describe_record<RestorePerformed>};
const engine::OpKind kRestoreRefusedOpKind{std::nullopt, records::kRestoreRefusedKind, 1, true,
                                           &engine::describe_record<RestoreRefused>};

void register_backup_component(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind : {&kBackupCompletedOpKind, &kBackupFailedOpKind,
                                       &kRestorePerformedOpKind, &kRestoreRefusedOpKind}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<BackupHistoryProjection>());
    registry.add_migrations(backup_migrations());
    registry.add_device_local_table("backup_destinations");
    registry.add_device_local_table("backup_schedule");
}

std::vector<std::string_view> BackupHistoryProjection::kinds() const {
    return {records::kBackupCompletedKind, records::kBackupFailedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> BackupHistoryProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kBackupCompletedKind) {
        return apply_completed(ctx.connection(), op);
    }
    return apply_failed(ctx.connection(), op);
}

std::expected<void, CoreError> BackupHistoryProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM backup_history;"));
    return {};
}

std::expected<void, CoreError> record_backup_completed(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       std::optional<types::Id> actor_user_id,
                                                       const BackupCompleted& completed) {
    return engine::write_single_op(engine, connection, std::move(actor_user_id),
                                   kBackupCompletedOpKind, completed);
}

std::expected<void, CoreError> record_backup_failed(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    std::optional<types::Id> actor_user_id,
                                                    const BackupFailed& failed) {
    return engine::write_single_op(engine, connection, std::move(actor_user_id),
                                   kBackupFailedOpKind, failed);
}

std::expected<void, CoreError> record_restore_refused(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      std::optional<types::Id> actor_user_id,
                                                      std::string_view reason) {
    return engine::write_single_op(engine, connection, std::move(actor_user_id),
                                   kRestoreRefusedOpKind,
                                   RestoreRefused{engine.device_id(), std::string(reason)});
}

std::expected<void, CoreError> record_restore_performed(engine::Engine& engine,
                                                        store::Connection& connection,
                                                        std::optional<types::Id> actor_user_id,
                                                        const RestorePerformed& restore) {
    return engine::write_single_op(engine, connection, std::move(actor_user_id),
                                   kRestorePerformedOpKind, restore);
}

std::expected<std::vector<BackupHistoryEntry>, CoreError> list_backup_history(
    store::Connection& connection, std::uint64_t limit) {
    return store::read_rows<CoreError>(
        connection, std::string(kSelectEntries) + "ORDER BY h.hlc DESC LIMIT ?1", entry_from_row,
        std::min<std::uint64_t>(limit, std::numeric_limits<std::int64_t>::max()));
}

std::expected<std::optional<BackupHistoryEntry>, CoreError> latest_open_backup_failure(
    store::Connection& connection, const types::DeviceId& device_id) {
    return store::first_row<CoreError>(
        connection,
        std::string(kSelectEntries) +
            "WHERE h.device_id = ?1 AND h.ok = 0 AND NOT EXISTS (SELECT 1 FROM backup_history l "
            "WHERE l.device_id = h.device_id AND l.destination_label IS h.destination_label "
            "AND l.hlc > h.hlc) ORDER BY h.hlc DESC LIMIT 1",
        entry_from_row, device_id);
}

std::expected<std::optional<BackupHistoryEntry>, CoreError> latest_verified_backup(
    store::Connection& connection) {
    return store::first_row<CoreError>(
        connection,
        std::string(kSelectEntries) +
            "WHERE h.ok = 1 AND h.verified = 1 ORDER BY h.hlc DESC LIMIT 1",
        entry_from_row);
}

}  // namespace vilo::core::adm_backup
