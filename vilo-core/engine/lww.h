// Last-writer-wins merging of plain fields, per field.
//
// Two PCs may change the same record before they hear of each other. For plain fields
// the change with the greater clock value wins, judged field by field, so a phone edited
// on one PC and an address edited on another both survive. Each merged table has a side
// table named after it with `_lww` appended that holds, for every (record, field), the
// clock of the write that currently holds the field. A projection asks `lww_accept`
// before it writes such a field and writes it only when the answer is yes.
//
// An equal clock loses, so applying the same operation twice writes nothing the second
// time. Side table names come only from the fixed list below: no SQL is ever built from a
// name that arrived with an operation.
#pragma once

#include <array>
#include <expected>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

inline constexpr std::array<std::string_view, 27> kLwwSideTables = {
    "accounts_lww",
    "brands_lww",
    "catalogues_lww",
    "categories_lww",
    "company_lww",
    "crm_activities_lww",
    "crm_campaigns_lww",
    "crm_contacts_lww",
    "crm_enquiries_lww",
    "crm_followups_lww",
    "crm_party_profiles_lww",
    "crm_segments_lww",
    "crm_sites_lww",
    "devices_lww",
    "items_lww",
    "parties_lww",
    "price_list_items_lww",
    "pur_draft_lww",
    "reminder_rules_lww",
    "reminder_templates_lww",
    "report_schedules_lww",
    "report_views_lww",
    "roles_lww",
    "sales_draft_lww",
    "sales_site_lww",
    "supplier_items_lww",
    "users_lww",
};

// True when `incoming` is later than the clock that holds (`entity_id`, `field`) in
// `side_table` (or nothing holds it yet); the incoming clock is then recorded and the
// caller writes the field. False when the stored clock is equal or later. A side table
// outside the fixed list is refused with `Validation`; database failures are `Sqlite`.
std::expected<bool, CoreError> lww_accept(store::Connection& connection,
                                          std::string_view side_table, const types::Id& entity_id,
                                          std::string_view field, const types::Hlc& incoming);

}  // namespace vilo::core::engine
