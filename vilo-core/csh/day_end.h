// The day-end figures: for one business day, what each money account held before the day,
// what came in and went out by movement kind, and what it held at its end, with the register
// sessions closed, the cheques received, deposited and bounced, the transfers posted and the
// QR and mobile-money payments still unmatched.
//
// The caller bounds the day: [day_start_ms, day_end_ms) are the UTC instants of the day's
// local midnight and the next one in the company's zone. Every figure uses those two instants;
// a movement without a business time belongs to no day. A read; it checks no permission (the
// screen's job checks "csh.dayend.view") and opens no transaction.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "vilo-core/csh/csh_schema.h"
#include "vilo-core/csh/register_sessions.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

// (movement kind, sum), kinds in byte order, no kind whose sum is 0.
using KindSums = std::vector<std::pair<std::string, types::Money>>;

struct DayEndAccount {
    types::Id account_id;
    std::string name;
    money::AccountKind kind = money::AccountKind::Safe;
    types::Money opening;  // the sum of its movements before the day
    KindSums ins;          // the day's movements of 0 or more, per kind
    KindSums outs;         // the day's movements below 0, per kind (negative sums)
    types::Money closing;  // opening plus the day's movements

    friend bool operator==(const DayEndAccount&, const DayEndAccount&) = default;
};

struct DayEndFigures {
    // Accounts with an opening or a movement in the day, in the account list's order.
    std::vector<DayEndAccount> accounts;
    std::vector<RegisterSession> sessions_closed;
    std::int64_t day_start_ms = 0;
    std::int64_t day_end_ms = 0;
    CountAndSum cheques_received;  // void cheques left out
    CountAndSum cheques_deposited;
    CountAndSum cheques_bounced;
    types::Money opening_total;
    types::Money in_total;
    types::Money out_total;
    types::Money closing_total;
    std::uint32_t transfers = 0;          // posted transfers dated in the day
    std::uint32_t unmatched_digital = 0;  // whatever their date

    friend bool operator==(const DayEndFigures&, const DayEndFigures&) = default;
};

std::expected<DayEndFigures, engine::CoreError> csh_day_end_report(store::Connection& connection,
                                                                   std::int64_t day_start_ms,
                                                                   std::int64_t day_end_ms);

}  // namespace vilo::core::csh
