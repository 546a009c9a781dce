// The CRM component's migration steps.

#include "vilo-core/crm/crm_site.h"

#include <string>

namespace vilo::core::crm {

namespace {

constexpr std::string_view kCrmV1 = R"sql(
CREATE TABLE crm_sites (
    id BLOB PRIMARY KEY,
    party_id BLOB NOT NULL,
    code TEXT,
    name TEXT NOT NULL,
    address_json TEXT,
    contact_name TEXT,
    contact_phone TEXT,
    status TEXT NOT NULL,
    updated_hlc BLOB
);
CREATE INDEX crm_sites_party ON crm_sites(party_id);
)sql";

}  // namespace

std::vector<store::Migration> crm_migrations() {
    return {store::Migration{std::string(kCrmComponent), 1, std::string(kCrmV1)}};
}

}  // namespace vilo::core::crm
