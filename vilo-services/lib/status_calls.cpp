// The status reads.

#include "vilo-services/lib/status_calls.h"

#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-services/lib/tasks.h"

namespace vilo::services {

using core::engine::CoreError;

std::expected<BackupAge, ServiceError> backup_age(store::Connection& connection,
                                                  std::uint64_t now_ms) {
    const auto latest = VILO_TRY(core::adm_backup::latest_verified_backup(connection));
    if (!latest) {
        return BackupAge{};
    }
    const auto setting = VILO_TRY(
        core::adm_settings::read_setting_json<std::int64_t>(connection, "shl.backup_warn_days"));
    const auto warn_days = static_cast<std::uint64_t>(setting.value_or(kDefaultBackupWarnDays));
    const std::uint64_t at = latest->hlc.wall_ms;
    const std::uint64_t age = now_ms > at ? now_ms - at : 0;
    const std::uint64_t days = age / 86'400'000;
    return BackupAge{days < warn_days ? BackupAge::Ok : BackupAge::Stale,
                     static_cast<std::uint32_t>(days), at};
}

std::expected<std::optional<bool>, CoreError> read_business_setup(store::Connection& connection) {
    if (!VILO_TRY(core::sys::load_business_identity(connection))) {
        return std::nullopt;
    }
    const auto completed = VILO_TRY(connection.query_value<bool>(
        "SELECT setup_completed_at IS NOT NULL FROM shell_state WHERE id = 1"));
    if (!completed) {
        return std::unexpected(CoreError::Sqlite{store::SqliteError::no_row("no shell_state row")});
    }
    return *completed;
}

std::expected<std::optional<core::adm_company::CompanyProfile>, CoreError> read_setup_status(
    store::Connection& connection) {
    if (!VILO_TRY(read_business_setup(connection)).value_or(false)) {
        return std::nullopt;
    }
    return VILO_TRY(core::adm_company::load_company_profile(connection));
}

QCoro::Task<std::expected<std::vector<core::local::DraftSummary>, ServiceError>> load_user_drafts(
    const Svc& svc, types::Id user_id) {
    auto list = [user_id](store::Connection& connection)
        -> std::expected<std::vector<core::local::DraftSummary>, ServiceError> {
        return VILO_TRY(core::local::list_drafts(connection, user_id));
    };
    co_return co_await svc_read(svc, list);
}

QCoro::Task<std::expected<SetupStatus, ServiceError>> load_setup_status(const Svc& svc) {
    auto read = [](store::Connection& connection) -> std::expected<SetupStatus, ServiceError> {
        return VILO_TRY(read_setup_status(connection));
    };
    co_return co_await svc_read(svc, read);
}

}  // namespace vilo::services
