// Defaults of two business settings that the stock and document code read: how tax is
// rounded and which paper an invoice is printed on, when the setting has never been set.
#pragma once

#include <string_view>

namespace vilo::core::stock {

// "tax.rounding_mode" without a row.
inline constexpr std::string_view kDefaultTaxRoundingMode = "per_line";
// "sal.template.invoice" without a row.
inline constexpr std::string_view kDefaultInvoiceTemplate = "a4";

}  // namespace vilo::core::stock
