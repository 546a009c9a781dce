// The sales area's calendar: figures and checks reckoned in the business's own days.
//
// Both run inside a store job and read the company profile: the start of the current local
// month, for month-to-date figures, and the invoice checks' input with the business's current
// local year and month attached. An unknown time zone is UTC, not an error; only the profile's
// read can fail, and its error is returned as it is.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <utility>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-services/print/local_day.h"
#include "vilo-store/connection.h"
#include "vilo-types/try.h"

namespace vilo::services::sales {

// The local midnight that began the first day of the local month holding `now_ms`.
std::expected<std::int64_t, core::engine::CoreError> sal_month_start_ms(
    store::Connection& connection, std::int64_t now_ms);

// The input of the invoice checks. The reference and the lines belong to the checks that
// consume the record; they pass through untouched.
template <class Line>
struct InvoiceCheckInput {
    std::array<std::uint8_t, 16> reference{};
    std::vector<Line> lines;
    std::int64_t now_ms = 0;
    std::int32_t year = 0;
    std::uint32_t month = 0;
};

// The lines are moved into the result, and released on error.
template <class Line>
std::expected<InvoiceCheckInput<Line>, core::engine::CoreError> sal_invoice_check_input(
    store::Connection& connection, const std::array<std::uint8_t, 16>& reference,
    std::vector<Line> lines, std::int64_t now_ms) {
    const auto header = VILO_TRY(print::svc_company_header(connection, now_ms));
    return InvoiceCheckInput<Line>{reference, std::move(lines), header.now_ms, header.year,
                                   header.month};
}

}  // namespace vilo::services::sales
