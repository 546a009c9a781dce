// The tax of a document, and the largest-remainder split of an amount over weights.
//
// Every bill, sale, purchase and expense gets its tax here: per line, per rate and in total.
// The caller loads the tax table and the tax settings and passes them in; the calculation
// reads and writes nothing and cannot fail. Arithmetic is on integers: rates are millionths,
// every product is formed in 128 bits and every rounding division rounds halves away from
// zero. The rates of one class are additive: each applies to the same tax-exclusive base.
//
// Rounding per line rounds each line's tax on its own. Rounding per document groups the
// lines by (rate, the class's combined rate), rounds each group's tax once and spreads it
// over the group's lines with `apportion`; its taxable amount is the group's amount less that
// group's own tax, so for a class of several rates with tax-inclusive prices it differs from
// the per-line taxable amount.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vilo-core/records/tax_breakdown.h"
#include "vilo-core/tax/tax_table.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::tax {

struct TaxLine {
    types::Id tax_class_id;
    // Tax included when prices include tax, excluded otherwise.
    types::Money amount;
};

struct TaxSettings {
    // "tax.registered": nothing is taxed otherwise.
    bool registered = false;
    // "tax.prices_include_tax".
    bool prices_include_tax = false;
    // "tax.rounding_mode" is exactly "per_document"; otherwise tax is rounded per line.
    bool per_document = false;

    friend bool operator==(const TaxSettings&, const TaxSettings&) = default;
};

using records::RateTotal;
using records::TaxBreakdown;

// One tax per line in input order (0 for a line whose class is not in the table), one
// `RateTotal` per rate met in the order first met (line by line, then the class's rate order)
// and their sum. Zero and exempt rates appear in the rate totals with their taxable amount.
// Amounts are a document's: their sums fit 64 bits.
TaxBreakdown compute_tax_breakdown(std::span<const TaxLine> lines, const TaxTable& table,
                                   const TaxSettings& settings);

// `total` split over `weights`, proportionally, the shares adding up to `total`.
//
// Weights of one sign: each share is |total| x weight / sum truncated toward zero, the units
// left go one each to the positions of largest remainder (the lower position first on ties),
// and the signs follow `total`. A sum of 0 gives everything to the first position.
//
// Weights of mixed sign still add up: a negative sum negates every weight (the exact shares
// stay the same), each share is floor(total x weight / sum) and the units left go one each to
// the largest remainders, the lower position first. When a share of such weights would not
// fit 64 bits, everything goes to the first position.
std::vector<std::int64_t> apportion(std::int64_t total, std::span<const std::int64_t> weights);

}  // namespace vilo::core::tax
