// The system probes and the attention source list.

#include "vilo-core/attention/system_attention.h"

#include "vilo-core/acc/opening_balances.h"
#include "vilo-core/adm_users/no_owner_attention.h"
#include "vilo-core/attention/sales_attention.h"
#include "vilo-core/rep/devices_not_seen.h"

namespace vilo::core::attention {

std::vector<CountProbe> system_count_probes() {
    return {
        CountProbe("SELECT COUNT(DISTINCT device_id) FROM oplog_forks", "att-sys-fork",
                   "vilo://adm/devices", 0),
        CountProbe("SELECT COUNT(*) FROM oplog WHERE status = 'parked'", "att-sys-parked",
                   "vilo://adm/updates", 1),
        CountProbe("SELECT COUNT(*) FROM users u JOIN roles r ON r.id = u.role_id WHERE "
                   "u.active = 1 AND r.active = 0",
                   "att-adm-inactive-role", "vilo://adm/users", 1),
        CountProbe("SELECT COUNT(*) FROM permission_mismatches", "att-adm-permission-mismatch",
                   "vilo://adm/audit", 1),
        CountProbe("SELECT COUNT(*) FROM (SELECT username_norm FROM users WHERE active = 1 GROUP "
                   "BY username_norm HAVING COUNT(*) > 1)",
                   "att-adm-duplicate-username", "vilo://adm/users", 0),
        CountProbe("SELECT COUNT(*) FROM (SELECT code FROM devices WHERE status = 'active' GROUP "
                   "BY code HAVING COUNT(*) > 1)",
                   "att-adm-duplicate-device-code", "vilo://adm/devices", 0),
        CountProbe("SELECT COUNT(*) FROM outbound_queue WHERE kind = 'message' AND status = "
                   "'failed'",
                   "att-adm-messages-failed", "vilo://adm/messaging", 1),
    };
}

Sources attention_sources(const types::DeviceId& this_device) {
    Sources sources;
    // System.
    sources.push_back(std::make_unique<rep::DevicesNotSeenSource>(this_device));
    for (auto& probe : system_count_probes()) {
        sources.push_back(std::make_unique<CountProbe>(probe));
    }
    sources.push_back(std::make_unique<adm_users::NoOwnerSource>());
    // Sales.
    for (auto& source : sales_attention_sources()) {
        sources.push_back(std::move(source));
    }
    // Accounting: the opening balances.
    sources.push_back(std::make_unique<acc::OpeningBalanceSource>());
    return sources;
}

}  // namespace vilo::core::attention
