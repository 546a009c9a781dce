// The payload of `cus.customer.updated`: the fields of a customer that one edit changes.
//
// A patch carries only what changes. A field that can be emptied is three-state (unchanged,
// cleared or set; its JSON is null both when unchanged and when cleared), the others are
// unchanged or set. A new list of phones or tags replaces the whole list. The payload layout
// is at version 2; version 1 changed only the name, phones, price list, credit limit and
// credit hold, and reads as a version-2 patch that leaves every other field unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/address.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kCustomerUpdatedKind = "cus.customer.updated";

enum class PartyKind : std::uint32_t { Individual, Business };
VILO_ENUM_NAMES(PartyKind, "individual", "business")

// One phone of a party: as typed, and normalised to its digits for look-ups.
struct PhoneEntry {
    std::string number;
    std::string norm;
    std::optional<std::string> label;
    bool is_primary = false;
    VILO_RECORD(PhoneEntry, number, norm, label, is_primary)
};

struct CustomerChanges {
    std::optional<PartyKind> kind;
    std::optional<std::string> name;
    std::optional<std::vector<PhoneEntry>> phones;
    std::optional<std::optional<std::string>> email;
    std::optional<Address> address;
    std::optional<std::optional<std::string>> tax_id;
    std::optional<std::optional<types::Id>> price_list_id;
    std::optional<std::int64_t> payment_terms_days;
    std::optional<std::optional<types::Money>> credit_limit;
    std::optional<bool> credit_hold;
    std::optional<std::string> notes;
    std::optional<std::vector<std::string>> tags;
    VILO_RECORD(CustomerChanges, kind, name, phones, email, address, tax_id, price_list_id,
                payment_terms_days, credit_limit, credit_hold, notes, tags)

    // Whether the patch touches the customer's credit terms, which a further permission guards.
    bool changes_credit() const {
        return price_list_id || payment_terms_days || credit_limit || credit_hold;
    }
};

struct CustomerUpdated {
    types::Id id;
    CustomerChanges fields;
    VILO_RECORD(CustomerUpdated, id, fields)
};

// The version-1 patch.
struct CustomerChangesV1 {
    std::optional<std::string> name;
    std::optional<std::vector<PhoneEntry>> phones;
    std::optional<std::optional<types::Id>> price_list_id;
    std::optional<std::optional<types::Money>> credit_limit;
    std::optional<bool> credit_hold;
    VILO_RECORD(CustomerChangesV1, name, phones, price_list_id, credit_limit, credit_hold)
};

struct CustomerUpdatedV1 {
    types::Id id;
    CustomerChangesV1 fields;
    VILO_RECORD(CustomerUpdatedV1, id, fields)
};

CustomerUpdated upgrade_customer_updated(CustomerUpdatedV1 v1);

// A `cus.customer.updated` payload of schema `version`: version 0 has no reader; version 1 is
// read in the version-1 layout, else in the current one, each only when it uses every byte;
// version 2 and later read the current layout.
types::encoding::Result<CustomerUpdated> read_customer_updated(std::uint16_t version,
                                                               types::encoding::ByteView bytes);

}  // namespace vilo::core::records
