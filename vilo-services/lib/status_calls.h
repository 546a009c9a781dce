// Small status reads of the shell: the backup age, the user's drafts and the setup status.
//
// `backup_age` runs inside a store job; the two calls are tasks on the UI thread that send one
// read job each and return its reply unchanged.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/local/drafts.h"
#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/services_context.h"
#include "vilo-store/connection.h"

#include "vilo-types/id.h"

namespace vilo::services {

inline constexpr std::int64_t kDefaultBackupWarnDays = 2;

struct BackupAge {
    enum Status : std::uint32_t { Never = 0, Ok = 1, Stale = 2 };
    std::uint32_t status = Never;
    std::uint32_t days = 0;
    std::uint64_t last_backup_ms = 0;
    friend bool operator==(const BackupAge&, const BackupAge&) = default;
};

// The newest verified backup's age against "shl.backup_warn_days" (2 when absent); the setting
// compares as unsigned, so a negative one never warns.
std::expected<BackupAge, ServiceError> backup_age(store::Connection& connection,
                                                  std::uint64_t now_ms);

// None without a business row; else whether its first-run setup has completed. A missing
// `shell_state` row is `Sqlite`.
std::expected<std::optional<bool>, core::engine::CoreError> read_business_setup(
    store::Connection& connection);

// None while there is no business or its setup is not completed; else the company profile.
// A missing `shell_state` row is `Sqlite`.
std::expected<std::optional<core::adm_company::CompanyProfile>, core::engine::CoreError>
read_setup_status(store::Connection& connection);

using SetupStatus = std::optional<core::adm_company::CompanyProfile>;

QCoro::Task<std::expected<std::vector<core::local::DraftSummary>, ServiceError>> load_user_drafts(
    const Svc& svc, types::Id user_id);

QCoro::Task<std::expected<SetupStatus, ServiceError>> load_setup_status(const Svc& svc);

}  // namespace vilo::services
