// DuplicateHit: one existing customer that a new or edited customer may duplicate.
//
// The duplicate check reports each customer whose phone number or name matches
// the one being saved, with enough to let the user recognise it (code, phone,
// what it owes) and why it matched. A list of hits travels in the core error
// that asks the user to confirm before a possible duplicate is saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::cus {

enum class DuplicateReason : std::uint8_t { Phone, Name };

struct DuplicateHit {
    types::Id id;
    std::string code;
    std::string phone;
    types::Money balance;
    DuplicateReason reason = DuplicateReason::Phone;

    friend bool operator==(const DuplicateHit&, const DuplicateHit&) = default;
};

constexpr std::string_view reason_name(DuplicateReason reason) {
    return reason == DuplicateReason::Phone ? "Phone" : "Name";
}

}  // namespace vilo::core::cus
