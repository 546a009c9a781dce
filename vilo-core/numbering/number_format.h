// Number formats: the series keys, the format tokens, restart rules and period keys.
//
// Each PC numbers on its own without asking the others; every format must contain the
// issuing PC's device code ({DEV}) and a running number ({SEQ:n}), so two PCs never give
// out the same number. A series that restarts each year or month must also show the year
// (and the month), so a number never repeats across periods.
//
// Everything here is pure: no input or output.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/number_format_set.h"

namespace vilo::core::numbering {

using engine::CoreError;
using records::ResetRule;

// "never", "yearly" or "monthly": the stored word.
std::string_view reset_rule_word(ResetRule rule);
// A stored text other than "yearly" or "monthly" reads as never.
ResetRule reset_rule_from_word(std::string_view word);

struct SeriesDefault {
    std::string_view series_key;
    std::string_view prefix;
    std::string_view format;
};

// The thirty series in the order the company profile lists them, with the prefix and
// format that apply while no stored format does (the restart rule is then never).
extern const std::array<SeriesDefault, 30> kSeriesDefaults;

// The built-in prefix; "DOC" for a key that is not one of the thirty.
std::string_view default_series_prefix(std::string_view series_key);
// The built-in format; "{PREFIX}-{DEV}{YY}-{SEQ:5}" for an unknown key.
std::string_view default_series_format(std::string_view series_key);

struct NumberFormat {
    std::string prefix;
    std::string format;
    ResetRule reset_rule = ResetRule::Never;

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

NumberFormat builtin_number_format(std::string_view series_key);

// Replaces each token: {PREFIX}, {DEV}, {YY} (two digits), {YYYY} (at least four),
// {MM} (two digits), {SEQ:n} (the sequence padded with zeros to n digits, n 1-9, a longer
// number in full). Text outside tokens is copied. Errors are `Validation` texts naming
// the token or the format.
std::expected<std::string, CoreError> render_number_format(std::string_view format,
                                                           std::string_view prefix,
                                                           std::string_view device_code,
                                                           std::uint64_t sequence,
                                                           std::int32_t year, std::uint32_t month);

// The format renders, shows the year (and month) its restart rule needs, and contains
// {DEV} ("adm-err-format-dev") and {SEQ: ("adm-err-format-seq").
std::expected<void, CoreError> validate_number_format(std::string_view format, ResetRule rule);

// 1 to 8 characters, each A-Z or 0-9; else "adm-err-prefix".
std::expected<void, CoreError> check_number_prefix(std::string_view prefix);

// The financial year's first calendar year: the calendar year less one when `month` is
// before `fy_start_month`.
std::int32_t financial_year(std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month);

// The year the {YY} and {YYYY} tokens show: the financial year for a yearly series, else
// the calendar year.
std::int32_t numbering_year(ResetRule rule, std::int32_t year, std::uint32_t month,
                            std::uint32_t fy_start_month);

// never: ""; yearly: "FY" and the financial year; monthly: "2026-03".
std::string period_key(ResetRule rule, std::int32_t year, std::uint32_t month,
                       std::uint32_t fy_start_month);

}  // namespace vilo::core::numbering
