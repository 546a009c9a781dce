// The payload of a cheque leaf layout: where the date, the payee, the amount in words and the
// amount in figures go on one bank account's pre-printed cheques.
//
// Every size and place is an unsigned 16-bit number, written as a varint of at most three
// bytes; the same compact form of `ChequeLayout` is what `cheque_layouts.layout` stores. The
// whole layout travels in each operation and the latest clock wins the row.
#pragma once

#include <cstdint>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kChequeLayoutSetKind = "csh.account.cheque_layout_set";

struct ChequePoint {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    VILO_RECORD(ChequePoint, x, y)
};

struct ChequeLayout {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    ChequePoint date;
    std::uint16_t date_pitch = 0;
    ChequePoint payee;
    ChequePoint words;
    std::uint16_t words_width = 0;
    ChequePoint figures;
    bool ac_payee = false;  // the account-payee marking is printed
    VILO_RECORD(ChequeLayout, width, height, date, date_pitch, payee, words, words_width, figures,
                ac_payee)
};

struct ChequeLayoutSet {
    types::Id account_id;
    ChequeLayout layout;
    VILO_RECORD(ChequeLayoutSet, account_id, layout)
};

}  // namespace vilo::core::records
