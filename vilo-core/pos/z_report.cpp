// Shift cash figures, the Z report and its JSON text.

#include "vilo-core/pos/z_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-core/records/tax_breakdown.h"
#include "vilo-core/sys/devices.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

namespace {

using Json = nlohmann::ordered_json;

// The issued receipts of the shift, and its issued returns other than receipt void reversals.
#define VILO_RECEIPTS "d.shift_id = ?1 AND d.doc_type = 'pos_receipt' AND d.status = 'issued'"
#define VILO_RETURNS                                                          \
    "d.shift_id = ?1 AND d.doc_type = 'pos_return' AND d.status = 'issued'\n" \
    "    AND (d.extra_json IS NULL OR json_extract(d.extra_json, '$.void_of') IS NULL)"
#define VILO_PAYMENTS                                                                              \
    "SELECT SUM(p.amount) FROM document_payments p JOIN documents d ON d.id = p.document_id\n    " \
    "WHERE "
#define VILO_TRANSFERS                                                                            \
    "SELECT SUM(ABS(m.amount)) FROM money_movements m JOIN documents d ON d.id = m.document_id\n" \
    "    JOIN pos_shifts s ON s.id = d.shift_id\n"                                                \
    "    WHERE d.shift_id = ?1 AND d.doc_type = 'money_transfer' AND d.status = 'posted'\n"       \
    "    AND m.account_id = s.register_account_id AND m.kind = "

using money::wrapping_add;
using money::wrapping_sub;

// A sum or count of the shift; 0 for the NULL of an empty sum.
std::expected<std::int64_t, CoreError> scalar(store::Connection& connection, std::string_view sql,
                                              const types::Id& shift_id) {
    const auto value = VILO_TRY(connection.query_value<std::optional<std::int64_t>>(sql, shift_id));
    return value && *value ? **value : 0;
}

std::expected<types::Money, CoreError> money_sum(store::Connection& connection,
                                                 std::string_view sql, const types::Id& shift_id) {
    return types::Money(VILO_TRY(scalar(connection, sql, shift_id)));
}

std::expected<std::vector<MethodLine>, CoreError> receipts_by_method(store::Connection& connection,
                                                                     const types::Id& shift_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT p.method, COUNT(*), SUM(p.amount) FROM document_payments p\n"
        "    JOIN documents d ON d.id = p.document_id WHERE " VILO_RECEIPTS
        "\n"
        "    GROUP BY p.method ORDER BY p.method",
        [](const store::Statement& row) -> std::expected<MethodLine, CoreError> {
            return MethodLine{VILO_TRY(row.column_value<std::string>(0)),
                              VILO_TRY(row.column_value<std::int64_t>(1)),
                              VILO_TRY(row.column_value<types::Money>(2))};
        },
        shift_id);
}

// The rates of the receipts' tax breakdowns, merged by name in the order names first appear.
std::expected<std::vector<RateLine>, CoreError> tax_by_rate(store::Connection& connection,
                                                            const types::Id& shift_id) {
    const auto breakdowns = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT json_extract(d.extra_json, '$.tax_breakdown') FROM documents d WHERE " VILO_RECEIPTS
        "\n    ORDER BY d.doc_date, d.id",
        [](const store::Statement& row) -> std::expected<std::optional<std::string>, CoreError> {
            return VILO_TRY(row.column_value<std::optional<std::string>>(0));
        },
        shift_id));
    std::vector<RateLine> lines;
    for (const auto& text : breakdowns) {
        if (!text) {
            continue;
        }
        const auto breakdown =
            VILO_TRY(types::encoding::from_json_text<records::TaxBreakdown>(*text));
        for (const records::RateTotal& rate : breakdown.per_rate) {
            const auto same = std::find_if(lines.begin(), lines.end(),
                                           [&](const RateLine& l) { return l.name == rate.name; });
            if (same == lines.end()) {
                lines.push_back(RateLine{rate.name, rate.taxable, rate.tax});
            } else {
                same->taxable = wrapping_add(same->taxable, rate.taxable);
                same->tax = wrapping_add(same->tax, rate.tax);
            }
        }
    }
    return lines;
}

std::expected<std::vector<std::string>, CoreError> cashiers(store::Connection& connection,
                                                            const pos_shift::ShiftRow& shift) {
    auto names = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT DISTINCT u.display_name FROM documents d JOIN users u ON u.id = d.cashier_id\n"
        "    WHERE d.shift_id = ?1 AND d.doc_type = 'pos_receipt' ORDER BY u.display_name",
        [](const store::Statement& row) -> std::expected<std::string, CoreError> {
            return VILO_TRY(row.column_value<std::optional<std::string>>(0)).value_or("");
        },
        shift.id));
    if (!shift.opened_by_name.empty() &&
        std::find(names.begin(), names.end(), shift.opened_by_name) == names.end()) {
        names.push_back(shift.opened_by_name);
    }
    return names;
}

// ---- JSON ----

Json money_json(types::Money amount) {
    return amount.raw();
}

template <class T, class F>
Json optional_json(const std::optional<T>& value, F&& to_json) {
    return value ? Json(to_json(*value)) : Json(nullptr);
}

Json count_amount_json(const CountAmount& value) {
    return Json::array({value.count, value.amount.raw()});
}

struct JsonReader {
    const Json& object;

    const Json& at(std::string_view key) const { return object.at(std::string(key)); }

    std::int64_t integer(const Json& value) const {
        if (!value.is_number_integer()) {
            throw Json::type_error::create(302, "an integer was expected", &value);
        }
        return value.get<std::int64_t>();
    }
    std::int64_t integer_at(std::string_view key) const { return integer(at(key)); }
    types::Money money(std::string_view key) const { return types::Money(integer_at(key)); }
    std::string text(std::string_view key) const { return at(key).get<std::string>(); }
    std::optional<std::int64_t> optional_integer(std::string_view key) const {
        const Json& value = at(key);
        return value.is_null() ? std::nullopt : std::optional(integer(value));
    }
    std::optional<std::uint64_t> optional_time(std::string_view key) const {
        const auto value = optional_integer(key);
        return value ? std::optional(static_cast<std::uint64_t>(*value)) : std::nullopt;
    }
    std::optional<types::Money> optional_money(std::string_view key) const {
        const auto value = optional_integer(key);
        return value ? std::optional(types::Money(*value)) : std::nullopt;
    }
    CountAmount count_amount(std::string_view key) const {
        const Json& pair = at(key);
        return CountAmount{integer(pair.at(0)), types::Money(integer(pair.at(1)))};
    }
};

}  // namespace

std::expected<ShiftCashFigures, CoreError> shift_expected_cash(store::Connection& connection,
                                                               const types::Id& shift_id) {
    ShiftCashFigures figures;
    const auto opening = VILO_TRY(connection.query_value<types::Money>(
        "SELECT opening_float FROM pos_shifts WHERE id = ?1", shift_id));
    if (!opening) {
        return std::unexpected(CoreError::not_found("shift"));
    }
    figures.opening_float = *opening;
    figures.cash_sales = VILO_TRY(money_sum(
        connection,
        VILO_PAYMENTS "d.shift_id = ?1 AND d.doc_type = 'pos_receipt' AND p.method = 'cash'",
        shift_id));
    figures.cash_refunds = VILO_TRY(money_sum(
        connection,
        VILO_PAYMENTS "d.shift_id = ?1 AND d.doc_type = 'pos_return' AND p.method = 'cash'",
        shift_id));
    figures.cash_in = VILO_TRY(
        money_sum(connection,
                  "SELECT SUM(amount) FROM pos_cash_moves WHERE shift_id = ?1 AND direction = 'in'",
                  shift_id));
    figures.cash_out = VILO_TRY(money_sum(
        connection,
        "SELECT SUM(amount) FROM pos_cash_moves WHERE shift_id = ?1 AND direction = 'out'",
        shift_id));
    figures.customer_payments_cash = VILO_TRY(
        money_sum(connection,
                  VILO_PAYMENTS
                  "d.shift_id = ?1 AND d.doc_type = 'customer_payment' AND d.status = 'issued'\n"
                  "    AND p.method = 'cash'",
                  shift_id));
    figures.customer_refunds_cash = VILO_TRY(
        money_sum(connection,
                  VILO_PAYMENTS
                  "d.shift_id = ?1 AND d.doc_type = 'customer_refund' AND d.status = 'issued'\n"
                  "    AND p.method = 'cash'",
                  shift_id));
    figures.supplier_cash = VILO_TRY(
        money_sum(connection,
                  VILO_PAYMENTS
                  "d.shift_id = ?1 AND d.doc_type = 'supplier_payment' AND d.status = 'posted'\n"
                  "    AND p.method = 'cash'",
                  shift_id));
    figures.supplier_refunds_cash = VILO_TRY(
        money_sum(connection,
                  VILO_PAYMENTS
                  "d.shift_id = ?1 AND d.doc_type = 'supplier_refund' AND d.status = 'posted'\n"
                  "    AND p.method = 'cash'",
                  shift_id));
    figures.transfers_in =
        VILO_TRY(money_sum(connection, VILO_TRANSFERS "'transfer_in'", shift_id));
    figures.transfers_out =
        VILO_TRY(money_sum(connection, VILO_TRANSFERS "'transfer_out'", shift_id));
    figures.by_method = VILO_TRY(receipts_by_method(connection, shift_id));
    types::Money expected = wrapping_add(figures.opening_float, figures.cash_sales);
    expected = wrapping_add(expected, figures.cash_in);
    expected = wrapping_add(expected, figures.customer_payments_cash);
    for (const types::Money out : {figures.customer_refunds_cash, figures.supplier_cash,
                                   figures.cash_refunds, figures.cash_out}) {
        expected = wrapping_sub(expected, out);
    }
    expected = wrapping_add(expected, figures.supplier_refunds_cash);
    expected = wrapping_add(expected, figures.transfers_in);
    figures.expected = wrapping_sub(expected, figures.transfers_out);
    return figures;
}

std::expected<ZReport, CoreError> build_z_report(store::Connection& connection,
                                                 const types::Id& shift_id) {
    const auto shift = VILO_TRY(pos_shift::pos_load_shift(connection, shift_id));
    if (!shift) {
        return std::unexpected(CoreError::not_found("shift"));
    }
    ShiftCashFigures figures = VILO_TRY(shift_expected_cash(connection, shift_id));
    ZReport report;
    report.business_name = VILO_TRY(adm_company::load_company_profile(connection)).name;
    if (const auto device = VILO_TRY(sys::get_device(connection, shift->device_id))) {
        report.device_code = device->code;
    }
    report.shift_id = shift_id;
    report.shift_number = shift->number;
    report.cashiers = VILO_TRY(cashiers(connection, *shift));
    report.opened_at_ms = shift->opened_hlc.wall_ms;
    if (shift->closed_hlc) {
        report.closed_at_ms = shift->closed_hlc->wall_ms;
    }
    report.tax_by_rate = VILO_TRY(tax_by_rate(connection, shift_id));
    report.refunds_by_method =
        VILO_TRY(store::read_rows<CoreError>(
            connection,
            "SELECT p.method, SUM(p.amount) FROM document_payments p\n"
            "    JOIN documents d ON d.id = p.document_id WHERE " VILO_RETURNS "\n"
            "    GROUP BY p.method ORDER BY p.method",
            [](const store::Statement& row) -> std::expected<RefundLine, CoreError> {
                return RefundLine{VILO_TRY(row.column_value<std::string>(0)),
                                  VILO_TRY(row.column_value<types::Money>(1))};
            },
            shift_id));
    report.cash_moves = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT category, direction, amount FROM pos_cash_moves WHERE shift_id = ?1\n"
        "    ORDER BY hlc, id",
        [](const store::Statement& row) -> std::expected<CashMoveLine, CoreError> {
            return CashMoveLine{
                VILO_TRY(row.column_value<std::optional<std::string>>(0)).value_or(""),
                VILO_TRY(row.column_value<std::optional<std::string>>(1)).value_or(""),
                VILO_TRY(row.column_value<std::optional<types::Money>>(2))
                    .value_or(types::Money(0))};
        },
        shift_id));
    const types::Money receipts_total = VILO_TRY(money_sum(
        connection, "SELECT SUM(d.total) FROM documents d WHERE " VILO_RECEIPTS, shift_id));
    report.return_amount = VILO_TRY(money_sum(
        connection, "SELECT SUM(d.total) FROM documents d WHERE " VILO_RETURNS, shift_id));
    report.bill_discounts =
        VILO_TRY(money_sum(connection,
                           "SELECT SUM(json_extract(d.extra_json, '$.bill_discount')) FROM "
                           "documents d WHERE " VILO_RECEIPTS,
                           shift_id));
    report.bill_count = VILO_TRY(
        scalar(connection, "SELECT COUNT(*) FROM documents d WHERE " VILO_RECEIPTS, shift_id));
    report.gross_sales = VILO_TRY(money_sum(
        connection, "SELECT SUM(d.subtotal) FROM documents d WHERE " VILO_RECEIPTS, shift_id));
    const types::Money line_discount_sum =
        VILO_TRY(money_sum(connection,
                           "SELECT SUM(l.discount_amount) FROM document_lines l JOIN documents d\n"
                           "    ON d.id = l.document_id WHERE " VILO_RECEIPTS,
                           shift_id));
    report.return_count = VILO_TRY(
        scalar(connection, "SELECT COUNT(*) FROM documents d WHERE " VILO_RETURNS, shift_id));
    report.receipt_voids.count = VILO_TRY(scalar(
        connection,
        "SELECT COUNT(*) FROM documents d WHERE d.shift_id = ?1 AND d.doc_type = 'pos_receipt'\n"
        "    AND d.status = 'voided'",
        shift_id));
    report.receipt_voids.amount =
        VILO_TRY(money_sum(connection,
                           "SELECT SUM(d.total) FROM documents d WHERE d.shift_id = ?1 AND "
                           "d.doc_type = 'pos_receipt'\n"
                           "    AND d.status = 'voided'",
                           shift_id));
    report.line_voids.count = VILO_TRY(
        scalar(connection, "SELECT COUNT(*) FROM pos_voids WHERE shift_id = ?1", shift_id));
    report.line_voids.amount = VILO_TRY(money_sum(
        connection, "SELECT SUM(line_total) FROM pos_voids WHERE shift_id = ?1", shift_id));
    report.discounts_over_limit =
        VILO_TRY(scalar(connection,
                        "SELECT COUNT(*) FROM documents d WHERE " VILO_RECEIPTS
                        "\n    AND d.extra_json LIKE '%pos.discount.max_pct%'",
                        shift_id));
    report.no_sale_opens = VILO_TRY(
        scalar(connection,
               "SELECT COUNT(*) FROM pos_drawer_opens WHERE shift_id = ?1 AND reason = 'no_sale'",
               shift_id));
    report.payments_on_account.count =
        VILO_TRY(scalar(connection,
                        "SELECT COUNT(*) FROM documents d WHERE d.shift_id = ?1\n"
                        "    AND d.doc_type = 'customer_payment' AND d.status = 'issued'",
                        shift_id));
    report.line_discounts = wrapping_sub(line_discount_sum, report.bill_discounts);
    report.net_sales = wrapping_sub(receipts_total, report.return_amount);
    report.by_method = std::move(figures.by_method);
    report.opening_float = figures.opening_float;
    report.cash_sales = figures.cash_sales;
    report.cash_refunds = figures.cash_refunds;
    report.cash_in = figures.cash_in;
    report.cash_out = figures.cash_out;
    report.payments_on_account.amount = figures.customer_payments_cash;
    report.customer_refunds_cash = figures.customer_refunds_cash;
    report.supplier_cash = figures.supplier_cash;
    report.supplier_refunds_cash = figures.supplier_refunds_cash;
    report.transfers_in = figures.transfers_in;
    report.transfers_out = figures.transfers_out;
    report.expected = figures.expected;
    report.counted = shift->counted_cash;
    report.difference = shift->difference;
    report.reason = shift->difference_reason;
    return report;
}

#undef VILO_RECEIPTS
#undef VILO_RETURNS
#undef VILO_PAYMENTS
#undef VILO_TRANSFERS

std::string z_report_json(const ZReport& r) {
    const auto time = [](std::uint64_t ms) { return ms; };
    Json tax = Json::array();
    for (const RateLine& line : r.tax_by_rate) {
        tax.push_back(Json::array({line.name, line.taxable.raw(), line.tax.raw()}));
    }
    Json methods = Json::array();
    for (const MethodLine& line : r.by_method) {
        methods.push_back(Json::array({line.method, line.count, line.amount.raw()}));
    }
    Json refunds = Json::array();
    for (const RefundLine& line : r.refunds_by_method) {
        refunds.push_back(Json::array({line.method, line.amount.raw()}));
    }
    Json moves = Json::array();
    for (const CashMoveLine& line : r.cash_moves) {
        moves.push_back(Json::array({line.category, line.direction, line.amount.raw()}));
    }
    Json out;
    out["business_name"] = r.business_name;
    out["device_code"] = r.device_code;
    out["shift_id"] = r.shift_id.text();
    out["shift_number"] = r.shift_number;
    out["cashiers"] = r.cashiers;
    out["opened_at_ms"] = r.opened_at_ms;
    out["closed_at_ms"] = optional_json(r.closed_at_ms, time);
    out["bill_count"] = r.bill_count;
    out["gross_sales"] = money_json(r.gross_sales);
    out["line_discounts"] = money_json(r.line_discounts);
    out["bill_discounts"] = money_json(r.bill_discounts);
    out["net_sales"] = money_json(r.net_sales);
    out["tax_by_rate"] = std::move(tax);
    out["by_method"] = std::move(methods);
    out["return_count"] = r.return_count;
    out["return_amount"] = money_json(r.return_amount);
    out["refunds_by_method"] = std::move(refunds);
    out["receipt_voids"] = count_amount_json(r.receipt_voids);
    out["line_voids"] = count_amount_json(r.line_voids);
    out["discounts_over_limit"] = r.discounts_over_limit;
    out["no_sale_opens"] = r.no_sale_opens;
    out["cash_moves"] = std::move(moves);
    out["opening_float"] = money_json(r.opening_float);
    out["cash_sales"] = money_json(r.cash_sales);
    out["cash_refunds"] = money_json(r.cash_refunds);
    out["cash_in"] = money_json(r.cash_in);
    out["cash_out"] = money_json(r.cash_out);
    out["payments_on_account"] = count_amount_json(r.payments_on_account);
    out["customer_refunds_cash"] = money_json(r.customer_refunds_cash);
    out["supplier_cash"] = money_json(r.supplier_cash);
    out["supplier_refunds_cash"] = money_json(r.supplier_refunds_cash);
    out["transfers_in"] = money_json(r.transfers_in);
    out["transfers_out"] = money_json(r.transfers_out);
    out["expected"] = money_json(r.expected);
    out["counted"] = optional_json(r.counted, money_json);
    out["difference"] = optional_json(r.difference, money_json);
    out["reason"] = optional_json(r.reason, [](const std::string& s) { return s; });
    out["printed_at_ms"] = optional_json(r.printed_at_ms, time);
    // The texts of a report come from validated UTF-8 columns and payloads.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<ZReport, CoreError> z_report_from_json(std::string_view text) {
    const Json tree = Json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        return std::unexpected(CoreError::encoding("the Z report is not a JSON object"));
    }
    try {
        const JsonReader in{tree};
        ZReport r;
        r.business_name = in.text("business_name");
        r.device_code = in.text("device_code");
        r.shift_id = VILO_TRY(types::parse_id(in.text("shift_id")));
        r.shift_number = in.text("shift_number");
        r.cashiers = in.at("cashiers").get<std::vector<std::string>>();
        r.opened_at_ms = static_cast<std::uint64_t>(in.integer_at("opened_at_ms"));
        r.closed_at_ms = in.optional_time("closed_at_ms");
        r.bill_count = in.integer_at("bill_count");
        r.gross_sales = in.money("gross_sales");
        r.line_discounts = in.money("line_discounts");
        r.bill_discounts = in.money("bill_discounts");
        r.net_sales = in.money("net_sales");
        for (const Json& line : in.at("tax_by_rate")) {
            r.tax_by_rate.push_back(RateLine{line.at(0).get<std::string>(),
                                             types::Money(in.integer(line.at(1))),
                                             types::Money(in.integer(line.at(2)))});
        }
        for (const Json& line : in.at("by_method")) {
            r.by_method.push_back(MethodLine{line.at(0).get<std::string>(), in.integer(line.at(1)),
                                             types::Money(in.integer(line.at(2)))});
        }
        r.return_count = in.integer_at("return_count");
        r.return_amount = in.money("return_amount");
        for (const Json& line : in.at("refunds_by_method")) {
            r.refunds_by_method.push_back(
                RefundLine{line.at(0).get<std::string>(), types::Money(in.integer(line.at(1)))});
        }
        r.receipt_voids = in.count_amount("receipt_voids");
        r.line_voids = in.count_amount("line_voids");
        r.discounts_over_limit = in.integer_at("discounts_over_limit");
        r.no_sale_opens = in.integer_at("no_sale_opens");
        for (const Json& line : in.at("cash_moves")) {
            r.cash_moves.push_back(CashMoveLine{line.at(0).get<std::string>(),
                                                line.at(1).get<std::string>(),
                                                types::Money(in.integer(line.at(2)))});
        }
        r.opening_float = in.money("opening_float");
        r.cash_sales = in.money("cash_sales");
        r.cash_refunds = in.money("cash_refunds");
        r.cash_in = in.money("cash_in");
        r.cash_out = in.money("cash_out");
        r.payments_on_account = in.count_amount("payments_on_account");
        r.customer_refunds_cash = in.money("customer_refunds_cash");
        r.supplier_cash = in.money("supplier_cash");
        r.supplier_refunds_cash = in.money("supplier_refunds_cash");
        r.transfers_in = in.money("transfers_in");
        r.transfers_out = in.money("transfers_out");
        r.expected = in.money("expected");
        r.counted = in.optional_money("counted");
        r.difference = in.optional_money("difference");
        if (!in.at("reason").is_null()) {
            r.reason = in.text("reason");
        }
        r.printed_at_ms = in.optional_time("printed_at_ms");
        return r;
    } catch (const Json::exception& e) {
        return std::unexpected(CoreError::encoding(e.what()));
    }
}

std::expected<ZReport, CoreError> load_z_report(store::Connection& connection,
                                                const types::Id& shift_id) {
    const auto stored = VILO_TRY(connection.query_value<std::optional<std::string>>(
        "SELECT z_report_json FROM pos_shifts WHERE id = ?1 AND status = 'closed'", shift_id));
    if (stored && *stored) {
        if (auto report = z_report_from_json(**stored)) {
            return std::move(*report);
        }
    }
    return build_z_report(connection, shift_id);
}

}  // namespace vilo::core::pos
