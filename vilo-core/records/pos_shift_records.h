// Payloads of a till's shift: opened with a counted float, cash moved in and out of the
// drawer, the drawer opened without a sale, and closed with the counted cash and the frozen
// Z report.
//
// Counts of notes and coins travel as they were checked: lines of one face value are merged
// before the command checks them, so the counts stored from a payload always add up to its
// amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kShiftOpenedKind = "pos.shift.opened";
inline constexpr std::string_view kShiftCashMovedKind = "pos.shift.cash_moved";
inline constexpr std::string_view kShiftClosedKind = "pos.shift.closed";
inline constexpr std::string_view kDrawerOpenedKind = "pos.drawer.opened";

// One line of a note-and-coin count.
struct DenominationCount {
    types::Money value;  // face value of the note or coin
    std::int64_t count = 0;
    VILO_RECORD(DenominationCount, value, count)
};

struct ShiftOpened {
    types::Id shift_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    types::DeviceId device_id;
    types::Id register_account_id;
    types::Id opened_by;
    types::Money opening_float;
    std::optional<std::vector<DenominationCount>> denominations;
    VILO_RECORD(ShiftOpened, shift_id, number, period_key, seq, device_id, register_account_id,
                opened_by, opening_float, denominations)
};

struct ShiftClosed {
    types::Id shift_id;
    types::Id closed_by;
    types::Money expected_cash;
    types::Money counted_cash;
    std::optional<std::vector<DenominationCount>> denominations;
    types::Money difference;  // counted minus expected
    std::optional<std::string> reason;
    std::string z_report_json;
    types::Id over_short_id;  // the movement booking a difference, when there is one
    VILO_RECORD(ShiftClosed, shift_id, closed_by, expected_cash, counted_cash, denominations,
                difference, reason, z_report_json, over_short_id)
};

enum class CashDirection : std::uint32_t { In, Out };
VILO_ENUM_NAMES(CashDirection, "in", "out")

struct CashMoved {
    types::Id id;
    types::Id shift_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    CashDirection direction = CashDirection::In;
    types::Money amount;  // positive for both directions
    std::string category;
    std::optional<std::string> note;
    std::optional<types::Id> override_by;
    VILO_RECORD(CashMoved, id, shift_id, number, period_key, seq, direction, amount, category, note,
                override_by)
};

struct DrawerOpened {
    types::Id id;
    types::Id shift_id;  // the nil id for a test opening without an open shift
    std::string reason;  // "no_sale" or "test"
    types::Id by_user_id;
    std::optional<types::Id> override_by;
    VILO_RECORD(DrawerOpened, id, shift_id, reason, by_user_id, override_by)
};

}  // namespace vilo::core::records
