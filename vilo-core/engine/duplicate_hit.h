// DuplicateHit: one existing customer that a new or edited customer may duplicate.
//
// The duplicate check reports each customer whose phone number or name matches
// the one being saved, with enough to let the user recognise it (code, phone,
// what it owes) and why it matched. A list of hits travels in the core error
// that asks the user to confirm before a possible duplicate is saved, so the
// hit sits beside that error, below every area that raises or shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vilo-types/debug_text.h"
#include "vilo-types/error_variant.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::engine {

enum class DuplicateReason : std::uint8_t { Phone, Name };

constexpr std::string_view reason_name(DuplicateReason reason) {
    return reason == DuplicateReason::Phone ? "Phone" : "Name";
}

struct DuplicateHit {
    static constexpr std::string_view name = "DuplicateHit";

    types::Id id;
    std::string code;
    std::string phone;
    types::Money balance;
    DuplicateReason reason = DuplicateReason::Phone;

    // DuplicateHit { id: Id(...), code: "C-7", phone: "...", balance: 2500, reason: Phone }
    void debug(types::DebugForm& out) const {
        out.field("id", types::debug_string(id))
            .field("code", types::debug_quoted(code))
            .field("phone", types::debug_quoted(phone))
            .field("balance", std::to_string(balance.raw()))
            .field("reason", reason_name(reason));
    }

    friend bool operator==(const DuplicateHit&, const DuplicateHit&) = default;
};

}  // namespace vilo::core::engine
