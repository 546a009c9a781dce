// The fixed registration order of the program's components.

#include "vilo-core/components/components.h"

#include "vilo-core/acc/external_map.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_users/role_events.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/attention/system_attention.h"
#include "vilo-core/csh/cash_component.h"
#include "vilo-core/csh/csh_schema.h"
#include "vilo-core/cus/cus_schema.h"
#include "vilo-core/doc/doc_schema.h"
#include "vilo-core/engine/clock_guard.h"
#include "vilo-core/inv/inv_component.h"
#include "vilo-core/local/hardware.h"
#include "vilo-core/local/local_tables.h"
#include "vilo-core/money/money_schema.h"
#include "vilo-core/numbering/numbering_component.h"
#include "vilo-core/perm/perm_component.h"
#include "vilo-core/pos/pos_component.h"
#include "vilo-core/pricing/pricing_schema.h"
#include "vilo-core/pur/pur_component.h"
#include "vilo-core/rep/devices_not_seen.h"
#include "vilo-core/sal/sales_attention.h"
#include "vilo-core/session/session_events.h"
#include "vilo-core/shl/shell_state.h"
#include "vilo-core/stock/stock_ledger.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/tax/tax_events.h"
#include "vilo-core/update/update_state.h"

namespace vilo::core::components {

namespace {

constexpr const char* kSyncV1 = R"sql(
CREATE TABLE sync_peers (
    device_id BLOB PRIMARY KEY,
    address TEXT,
    transport TEXT,
    connected INTEGER NOT NULL DEFAULT 0,
    last_seen INTEGER,
    pending_out INTEGER NOT NULL DEFAULT 0,
    ops_received INTEGER NOT NULL DEFAULT 0,
    app_version TEXT,
    last_error TEXT
);
)sql";

constexpr const char* kSyncV2 = R"sql(
CREATE TABLE sync_manual_peers (
    device_id BLOB PRIMARY KEY,
    addrs TEXT NOT NULL
);
)sql";

}  // namespace

ComponentRegistry build_component_registry() {
    ComponentRegistry registry;
    // One line per component, in this order; a component not listed yet keeps its place:
    //   1 permissions and roles catalogue ("perm")   16 inventory ("inv")
    //   2 system: business and devices ("sys")       17 customers ("cus")
    //   3 company and settings ("company")           18 price lists ("pricing")
    //   4 users ("users")                            19 point of sale ("pos")
    //   5 roles                                      20 sales documents ("sal")
    //   6 sessions ("session")                       21 CRM ("crm")
    //   7 numbering ("numbering")                    22 catalogues ("cat")
    //   8 the clock guard's event kind               23 purchasing ("pur")
    //   9 first-run setup ("shl")                    24 accounting ("acc")
    //  10 tax ("tax")                                25 backups and restores ("adm_backup")
    //  11 documents ("doc")                          26 update state ("update")
    //  12 stock ledger ("stock")                     27 hardware ("hardware")
    //  13 money movements ("money")                  28 reports ("rep")
    //  14 cash registers ("csh")                     29 device-local shell tables ("local")
    //  15 money accounts, cheques, transfers, expenses
    perm::register_perm_component(registry);            // 1
    sys::register_sys_component(registry);              // 2
    adm_company::register_company_component(registry);  // 3
    adm_users::register_users_component(registry);      // 4
    adm_users::register_roles_component(registry);      // 5
    session::register_session_component(registry);      // 6
    numbering::register_numbering_component(registry);  // 7
    engine::register_clock_guard_component(registry);   // 8
    shl::register_shell_component(registry);            // 9
    tax::register_tax_component(registry);              // 10
    doc::register_doc_component(registry);              // 11
    stock::register_stock_component(registry);          // 12
    money::register_money_component(registry);          // 13
    csh::register_csh_schema(registry);                 // 14
    csh::register_cash_operations(registry);            // 15
    inv::register_inv_component(registry);              // 16
    cus::register_cus_component(registry);              // 17
    pricing::register_pricing_component(registry);      // 18
    pos::register_pos_component(registry);              // 19
    pur::register_pur_component(registry);              // 23
    acc::register_acc_component(registry);              // 24
    adm_backup::register_backup_component(registry);    // 25
    update::register_update_component(registry);        // 26
    local::register_hardware_component(registry);       // 27
    local::register_local_component(registry);          // 29

    // What areas whose components are not listed above yet give the cross-cutting
    // services; their order does not touch the database format.
    attention::register_oplog_attention(registry);
    rep::register_rep_attention(registry);
    sal::register_sales_attention(registry);
    return registry;
}

ComponentRegistry register_sync_component() {
    ComponentRegistry registry = build_component_registry();
    registry.add_migration(store::Migration{"sync", 1, std::string(kSyncV1)});
    registry.add_migration(store::Migration{"sync", 2, std::string(kSyncV2)});
    registry.add_device_local_table("sync_peers");
    return registry;
}

}  // namespace vilo::core::components
