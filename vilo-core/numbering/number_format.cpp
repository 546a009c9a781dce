// Number format rendering and validation.

#include "vilo-core/numbering/number_format.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "vilo-types/try.h"

namespace vilo::core::numbering {

namespace {

constexpr std::string_view kSalesFormat = "{PREFIX}-{DEV}{YY}-{SEQ:5}";
constexpr std::string_view kPartyFormat = "{PREFIX}-{DEV}-{SEQ:5}";
constexpr std::string_view kUnknownPrefix = "DOC";

const SeriesDefault* find_series(std::string_view series_key) {
    const auto* found = std::ranges::find(kSeriesDefaults, series_key, &SeriesDefault::series_key);
    return found == kSeriesDefaults.end() ? nullptr : found;
}

CoreError format_error(std::string text) {
    return CoreError::validation(std::move(text));
}

std::string four_digit_year(std::int32_t year) {
    if (year < 0) {
        return fmt::format("-{:04}", -static_cast<std::int64_t>(year));
    }
    return fmt::format("{:04}", year);
}

// The width n of a {SEQ:n} token, from the text after "SEQ:".
std::expected<unsigned, CoreError> sequence_width(std::string_view token) {
    std::string_view rest = token.substr(4);
    if (rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    if (rest.empty() || !std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::unexpected(format_error(fmt::format("bad token {{{}}}", token)));
    }
    unsigned width = 0;
    for (char c : rest) {
        width = std::min(width * 10 + static_cast<unsigned>(c - '0'), 10u);
    }
    if (width < 1 || width > 9) {
        return std::unexpected(
            format_error(fmt::format("sequence width must be 1-9 in {{{}}}", token)));
    }
    return width;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

const std::array<SeriesDefault, 30> kSeriesDefaults = {{
    {"pos_receipt", "R", "{PREFIX}-{DEV}{YY}-{SEQ:6}"},
    {"pos_return", "RT", kSalesFormat},
    {"pos_shift", "S", "{PREFIX}-{DEV}-{SEQ:4}"},
    {"pos_held_bill", "H", "{PREFIX}-{DEV}-{SEQ:4}"},
    {"quotation", "QT", kSalesFormat},
    {"sales_order", "SO", kSalesFormat},
    {"delivery_note", "DN", kSalesFormat},
    {"invoice", "INV", kSalesFormat},
    {"credit_note", "CN", kSalesFormat},
    {"customer_payment", "RCP", kSalesFormat},
    {"customer_refund", "CRF", kSalesFormat},
    {"purchase_order", "PO", kSalesFormat},
    {"grn", "GRN", kSalesFormat},
    {"supplier_bill", "BIL", kSalesFormat},
    {"debit_note", "DBN", kSalesFormat},
    {"supplier_payment", "PAY", kSalesFormat},
    {"supplier_refund", "SRF", kSalesFormat},
    {"expense", "EXP", kSalesFormat},
    {"stock_adjustment", "ADJ", kSalesFormat},
    {"stock_take", "STK", kSalesFormat},
    {"barcode_internal", "BC", kSalesFormat},
    {"money_transfer", "TRF", kSalesFormat},
    {"bank_entry", "BNK", kSalesFormat},
    {"manual_journal", "MJ", kSalesFormat},
    {"cash_in_out", "CIO", kSalesFormat},
    {"enquiry", "ENQ", kSalesFormat},
    {"catalogue", "CAT", kSalesFormat},
    {"item_code", "IT", kSalesFormat},
    {"customer", "CUS", kPartyFormat},
    {"supplier", "SUP", kPartyFormat},
}};

std::string_view reset_rule_word(ResetRule rule) {
    return records::reset_rule_column(rule);
}

ResetRule reset_rule_from_word(std::string_view word) {
    if (word == "yearly") {
        return ResetRule::Yearly;
    }
    if (word == "monthly") {
        return ResetRule::Monthly;
    }
    return ResetRule::Never;
}

std::string_view default_series_prefix(std::string_view series_key) {
    const SeriesDefault* series = find_series(series_key);
    return series ? series->prefix : kUnknownPrefix;
}

std::string_view default_series_format(std::string_view series_key) {
    const SeriesDefault* series = find_series(series_key);
    return series ? series->format : kSalesFormat;
}

NumberFormat builtin_number_format(std::string_view series_key) {
    return NumberFormat{std::string(default_series_prefix(series_key)),
                        std::string(default_series_format(series_key)), ResetRule::Never};
}

std::expected<std::string, CoreError> render_number_format(std::string_view format,
                                                           std::string_view prefix,
                                                           std::string_view device_code,
                                                           std::uint64_t sequence,
                                                           std::int32_t year, std::uint32_t month) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = format.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(format.substr(pos));
            return out;
        }
        out.append(format.substr(pos, open - pos));
        const std::size_t close = format.find('}', open + 1);
        if (close == std::string_view::npos) {
            return std::unexpected(format_error(fmt::format("unclosed token in {}", format)));
        }
        const std::string_view token = format.substr(open + 1, close - open - 1);
        if (token == "PREFIX") {
            out.append(prefix);
        } else if (token == "DEV") {
            out.append(device_code);
        } else if (token == "YY") {
            out.append(fmt::format("{:02}", ((year % 100) + 100) % 100));
        } else if (token == "YYYY") {
            out.append(four_digit_year(year));
        } else if (token == "MM") {
            out.append(fmt::format("{:02}", month));
        } else if (token.size() >= 4 && token.starts_with("SEQ:")) {
            const auto width = VILO_TRY(sequence_width(token));
            out.append(fmt::format("{:0{}}", sequence, width));
        } else {
            return std::unexpected(format_error(fmt::format("unknown token {{{}}}", token)));
        }
        pos = close + 1;
    }
}

std::expected<void, CoreError> validate_number_format(std::string_view format, ResetRule rule) {
    VILO_TRY(render_number_format(format, "P", "A", 1, 2026, 1));
    const bool has_year = contains(format, "{YY}") || contains(format, "{YYYY}");
    const bool year_ok = rule == ResetRule::Never || has_year;
    const bool month_ok = rule != ResetRule::Monthly || contains(format, "{MM}");
    if (!year_ok || !month_ok) {
        return std::unexpected(format_error(
            "a series that restarts each year needs {YY} or {YYYY}, and each month also {MM}, "
            "so numbers never repeat"));
    }
    if (!contains(format, "{DEV}")) {
        return std::unexpected(format_error("adm-err-format-dev"));
    }
    if (!contains(format, "{SEQ:")) {
        return std::unexpected(format_error("adm-err-format-seq"));
    }
    return {};
}

std::expected<void, CoreError> check_number_prefix(std::string_view prefix) {
    const bool ok =
        !prefix.empty() && prefix.size() <= 8 && std::ranges::all_of(prefix, [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    if (!ok) {
        return std::unexpected(format_error("adm-err-prefix"));
    }
    return {};
}

std::int32_t financial_year(std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month) {
    return month < fy_start_month ? year - 1 : year;
}

std::int32_t numbering_year(ResetRule rule, std::int32_t year, std::uint32_t month,
                            std::uint32_t fy_start_month) {
    return rule == ResetRule::Yearly ? financial_year(year, month, fy_start_month) : year;
}

std::string period_key(ResetRule rule, std::int32_t year, std::uint32_t month,
                       std::uint32_t fy_start_month) {
    switch (rule) {
        case ResetRule::Never:
            return std::string();
        case ResetRule::Yearly:
            return fmt::format("FY{}", financial_year(year, month, fy_start_month));
        case ResetRule::Monthly:
            return fmt::format("{}-{:02}", four_digit_year(year), month);
    }
    return std::string();
}

}  // namespace vilo::core::numbering
