// Customer sites: the places a business customer is served at, and their table.
//
// A site belongs to one customer (`party_id`); a sales document names the site it was for
// in `documents.site_id`. Migration step "crm" 1 creates `crm_sites`; the component name
// and its versions belong to the database format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-store/migrations.h"
#include "vilo-types/id.h"

namespace vilo::core::crm {

inline constexpr std::string_view kCrmComponent = "crm";

// One `crm_sites` row.
struct CrmSite {
    types::Id id;
    types::Id party_id;
    std::optional<std::string> code;
    std::string name;
    std::optional<std::string> address_json;
    std::optional<std::string> contact_name;
    std::optional<std::string> contact_phone;
    std::string status;

    friend bool operator==(const CrmSite&, const CrmSite&) = default;
};

std::vector<store::Migration> crm_migrations();

}  // namespace vilo::core::crm
