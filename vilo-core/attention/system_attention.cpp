// The system probes and the attention source list.

#include "vilo-core/attention/system_attention.h"

#include <memory>
#include <vector>

#include "vilo-core/acc/opening_balances.h"
#include "vilo-core/adm_users/no_owner_attention.h"
#include "vilo-core/attention/sales_attention.h"
#include "vilo-core/rep/devices_not_seen.h"
#include "vilo-types/try.h"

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

std::expected<Sources, CoreError> attention_sources(store::Connection& connection,
                                                    const types::DeviceId& this_device) {
    const auto schema = VILO_TRY(SchemaNames::read(connection));
    Sources sources;
    const auto add = [&](const std::vector<std::string_view>& tables,
                         std::unique_ptr<AttentionSource> source) {
        if (schema.has_all(tables)) {
            sources.push_back(std::move(source));
        }
    };
    // System. The probes' tables, in the probes' order.
    add({"devices"}, std::make_unique<rep::DevicesNotSeenSource>(this_device));
    const std::vector<std::string_view> probe_tables[] = {
        {"oplog_forks"}, {"oplog"},   {"users", "roles"}, {"permission_mismatches"},
        {"users"},       {"devices"}, {"outbound_queue"},
    };
    const auto probes = system_count_probes();
    for (std::size_t i = 0; i < probes.size(); ++i) {
        add(probe_tables[i], std::make_unique<CountProbe>(probes[i]));
    }
    add({"users"}, std::make_unique<adm_users::NoOwnerSource>());
    // Sales.
    for (auto& source : sales_attention_sources(schema)) {
        sources.push_back(std::move(source));
    }
    // Accounting: the opening balances.
    add({"opening_balances"}, std::make_unique<acc::OpeningBalanceSource>());
    return sources;
}

}  // namespace vilo::core::attention
