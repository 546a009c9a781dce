// A shift's cash figures and its Z report.
//
// The Z report sums up one shift of one PC's drawer: who sold, what was sold, returned, voided
// and discounted, how it was paid, which cash moved in and out, and how much cash the drawer
// should hold against what was counted. The close builds it inside its own write, completes it
// with the count and stores its JSON text with the closed shift; every reader of a closed
// shift takes that stored text, and a report is built from the tables only for an open shift,
// or a closed one whose stored text is missing or does not read. So every PC shows and prints
// exactly the figures of the close, however late other operations arrive.
//
// The JSON text is compact, its 38 keys in the order of the fields below; counts, times and
// amounts are integers, an absent value is null, ids are their text form and the small tuples
// are arrays of their members in order. The builders only read: on the writer inside the
// close's write (they see what it has done so far), on the reader for screens and printing.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pos {

using engine::CoreError;

// The tax of the shift's receipts under one rate name.
struct RateLine {
    std::string name;
    types::Money taxable;
    types::Money tax;
    friend bool operator==(const RateLine&, const RateLine&) = default;
};

// Payments of one method: how many payment rows and their amount.
struct MethodLine {
    std::string method;
    std::int64_t count = 0;
    types::Money amount;
    friend bool operator==(const MethodLine&, const MethodLine&) = default;
};

struct RefundLine {
    std::string method;
    types::Money amount;
    friend bool operator==(const RefundLine&, const RefundLine&) = default;
};

struct CashMoveLine {
    std::string category;
    std::string direction;  // "in" or "out"
    types::Money amount;    // as stored, positive
    friend bool operator==(const CashMoveLine&, const CashMoveLine&) = default;
};

struct CountAmount {
    std::int64_t count = 0;
    types::Money amount;
    friend bool operator==(const CountAmount&, const CountAmount&) = default;
};

struct ZReport {
    std::string business_name;
    std::string device_code;
    types::Id shift_id;
    std::string shift_number;
    std::vector<std::string> cashiers;
    std::uint64_t opened_at_ms = 0;
    std::optional<std::uint64_t> closed_at_ms;
    std::int64_t bill_count = 0;
    types::Money gross_sales;
    types::Money line_discounts;
    types::Money bill_discounts;
    types::Money net_sales;
    std::vector<RateLine> tax_by_rate;
    std::vector<MethodLine> by_method;
    std::int64_t return_count = 0;
    types::Money return_amount;
    std::vector<RefundLine> refunds_by_method;
    CountAmount receipt_voids;
    CountAmount line_voids;
    std::int64_t discounts_over_limit = 0;
    std::int64_t no_sale_opens = 0;
    std::vector<CashMoveLine> cash_moves;
    types::Money opening_float;
    types::Money cash_sales;
    types::Money cash_refunds;
    types::Money cash_in;
    types::Money cash_out;
    CountAmount payments_on_account;
    types::Money customer_refunds_cash;
    types::Money supplier_cash;
    types::Money supplier_refunds_cash;
    types::Money transfers_in;
    types::Money transfers_out;
    types::Money expected;
    std::optional<types::Money> counted;
    std::optional<types::Money> difference;
    std::optional<std::string> reason;
    std::optional<std::uint64_t> printed_at_ms;

    friend bool operator==(const ZReport&, const ZReport&) = default;
};

struct ShiftCashFigures {
    std::vector<MethodLine> by_method;
    types::Money opening_float;
    types::Money cash_sales;    // cash rows of the shift's receipts, whatever their status
    types::Money cash_refunds;  // cash rows of the shift's returns, whatever their status
    types::Money cash_in;
    types::Money cash_out;
    types::Money customer_payments_cash;
    types::Money customer_refunds_cash;
    types::Money supplier_cash;
    types::Money supplier_refunds_cash;
    types::Money transfers_in;   // on the shift's register account, sign ignored
    types::Money transfers_out;  // the same
    // opening float + cash sales + cash in + customer payments - customer refunds - supplier
    // payments - cash refunds - cash out + supplier refunds + transfers in - transfers out.
    types::Money expected;

    friend bool operator==(const ShiftCashFigures&, const ShiftCashFigures&) = default;
};

// `NotFound` "shift" for a shift that is not here.
std::expected<ShiftCashFigures, CoreError> shift_expected_cash(store::Connection& connection,
                                                               const types::Id& shift_id);

// The report as the tables give it now, for an open or a closed shift; `NotFound` "shift".
std::expected<ZReport, CoreError> build_z_report(store::Connection& connection,
                                                 const types::Id& shift_id);

std::string z_report_json(const ZReport& report);

// The report a JSON text holds; `Encoding` when it is not one.
std::expected<ZReport, CoreError> z_report_from_json(std::string_view text);

// The stored report of a closed shift, or the report built from the tables when the shift is
// open or its stored text is missing or does not read.
std::expected<ZReport, CoreError> load_z_report(store::Connection& connection,
                                                const types::Id& shift_id);

}  // namespace vilo::core::pos
