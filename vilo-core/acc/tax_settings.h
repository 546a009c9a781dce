// The business's tax settings, read from the replicated settings.
//
// Whether the business is registered for tax, whether its prices include tax, and whether
// tax is rounded once per document rather than per line. A missing setting reads as no (a
// rounding mode other than exactly "per_document" as per line); a stored value of the wrong
// JSON kind is an error, never a silent default.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/tax/tax_calc.h"
#include "vilo-store/connection.h"

namespace vilo::core::acc {

using TaxSettings = tax::TaxSettings;

std::expected<TaxSettings, engine::CoreError> load_tax_settings(store::Connection& connection);

}  // namespace vilo::core::acc
