// The business's tax settings, read from the replicated settings.
//
// Whether the business is registered for tax, whether its prices include tax, and whether
// tax is rounded once per document rather than per line. A missing setting reads as no;
// a stored value of the wrong JSON kind is an error, never a silent default.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::core::acc {

struct TaxSettings {
    // "tax.registered".
    bool registered = false;
    // "tax.prices_include_tax".
    bool prices_include_tax = false;
    // "tax.rounding_mode" is "per_document"; otherwise tax is rounded per line.
    bool per_document_rounding = false;

    friend bool operator==(const TaxSettings&, const TaxSettings&) = default;
};

std::expected<TaxSettings, engine::CoreError> load_tax_settings(store::Connection& connection);

}  // namespace vilo::core::acc
