// The owner password check and the restore hand-over.

#include "vilo-core/adm_backup/restore_handover.h"

#include <algorithm>
#include <limits>
#include <span>

#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/adm_users/root_escrow_store.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/sys/device_commands.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/read_rows.h"
#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_backup {

namespace {

// The table's name as an SQL identifier: in double quotes, with inner double quotes doubled.
std::string quoted_identifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// The clock one step after `hlc` in its millisecond (a counter at its largest stays).
types::Hlc step_after(const types::Hlc& hlc) {
    const std::uint32_t counter =
        hlc.counter == std::numeric_limits<std::uint32_t>::max() ? hlc.counter : hlc.counter + 1;
    return types::Hlc{hlc.wall_ms, counter, types::DeviceId{}};
}

std::expected<void, CoreError> replace_device_local_rows(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const StagedRestore& staged) {
    store::Transaction tx = VILO_TRY(store::Transaction::begin(connection));
    for (const std::string& table : engine.registry().device_local_tables()) {
        VILO_TRY(connection.exec("DELETE FROM " + quoted_identifier(table)));
    }
    for (const BackupDestination& destination : staged.destinations) {
        VILO_TRY(save_backup_destination(connection, destination));
    }
    if (staged.schedule) {
        VILO_TRY(save_backup_schedule(connection, *staged.schedule));
    }
    VILO_TRY(tx.commit());
    return {};
}

// Retires the PC the restore replaces after every operation of it that the restored log or
// the live database holds.
std::expected<void, CoreError> retire_replaced_device(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      const oplog::SigningKey& root_key,
                                                      const types::Id& owner_id,
                                                      const types::DeviceId& replaced,
                                                      const std::optional<types::Hlc>& known) {
    auto restored_newest = oplog::max_oplog_hlc(connection, replaced);
    if (!restored_newest) {
        return std::unexpected(CoreError(std::move(restored_newest).error()));
    }
    const types::Hlc cutoff = retirement_clock(engine.clock().now_ms(), *restored_newest, known);
    return sys::retire_device(engine, connection, root_key, owner_id, replaced, cutoff);
}

}  // namespace

std::expected<OwnerKey, CoreError> verify_owner_password(store::Connection& connection,
                                                         std::string_view password,
                                                         std::optional<types::Id> owner_id) {
    // Each stored id is checked when its turn comes, as the owners are tried in order.
    const auto owners = VILO_TRY(store::read_rows<CoreError>(
        connection, "SELECT id FROM users WHERE active = 1 AND role_id = ?1",
        [](const store::Statement& row) -> std::expected<std::vector<std::uint8_t>, CoreError> {
            return VILO_TRY(row.column_value<std::vector<std::uint8_t>>(0));
        },
        perm::owner_role_id));
    for (const std::vector<std::uint8_t>& stored : owners) {
        const types::Id owner = VILO_TRY(types::id_from_blob(stored));
        if (owner_id && owner != *owner_id) {
            continue;
        }
        // A missing or damaged escrow, or another password, only moves on to the next owner;
        // a database that cannot be read is not a wrong password and stops the search.
        auto key = adm_users::read_root_escrow(connection, owner, password);
        if (key) {
            return OwnerKey{owner, std::move(*key)};
        }
        const CoreError& error = key.error();
        if (error.is<CoreError::Sqlite>() || error.is<CoreError::Store>() ||
            error.is<CoreError::Oplog>()) {
            return std::unexpected(error);
        }
    }
    return std::unexpected(CoreError::validation("adm-err-wrong-password"));
}

types::Hlc retirement_clock(std::uint64_t now_ms, const std::optional<types::Hlc>& restored_newest,
                            const std::optional<types::Hlc>& known_newest) {
    types::Hlc clock{now_ms, 0, types::DeviceId{}};
    for (const auto& seen : {restored_newest, known_newest}) {
        if (seen) {
            clock = std::max(clock, step_after(*seen));
        }
    }
    return clock;
}

std::expected<std::string, CoreError> finish_staged_restore(engine::Engine& engine,
                                                            store::Connection& connection,
                                                            const oplog::SigningKey& root_key,
                                                            const types::Id& owner_id,
                                                            const StagedRestore& staged) {
    VILO_TRY(replace_device_local_rows(engine, connection, staged));
    const types::DeviceId self = engine.device_id();
    std::string code = VILO_TRY(
        sys::admit_device(engine, connection, root_key, owner_id, self, staged.device_name));
    if (staged.old_device_id && *staged.old_device_id != self) {
        VILO_TRY(retire_replaced_device(engine, connection, root_key, owner_id,
                                        *staged.old_device_id, staged.old_device_known_hlc));
    }
    VILO_TRY(
        record_restore_performed(engine, connection, owner_id,
                                 records::RestorePerformed{staged.backup_id, staged.snapshot_hlc,
                                                           staged.old_device_id, self, "recover"}));
    return code;
}

}  // namespace vilo::core::adm_backup
