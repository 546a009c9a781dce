// Payloads of the tax administration events: one tax rate and one tax class.
//
// Each payload is the whole new state of its row (`tax_rates` or `tax_classes`); a later
// clock wins when it is applied. A rate counts millionths of the whole (150000 is 15 %);
// whether it lies within 0 to 100 % is checked by the command and the apply, not here. The
// kind of supply is written "standard", "zero" or "exempt", the same texts the `kind` column
// allows. The tax computed for one document is `TaxBreakdown` (tax_breakdown.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/rate.h"

namespace vilo::core::records {

inline constexpr std::string_view kTaxRateUpsertedKind = "adm.tax.rate_upserted";
inline constexpr std::string_view kTaxClassUpsertedKind = "adm.tax.class_upserted";

enum class TaxRateKind : std::uint32_t { Standard, Zero, Exempt };
VILO_ENUM_NAMES(TaxRateKind, "standard", "zero", "exempt")

struct TaxRate {
    types::Id rate_id;
    std::string name;
    types::Rate rate;
    TaxRateKind kind = TaxRateKind::Standard;
    bool active = true;
    VILO_RECORD(TaxRate, rate_id, name, rate, kind, active)
};

struct TaxClass {
    types::Id class_id;
    std::string name;
    std::vector<types::Id> rate_ids;  // in order; kept as a JSON array in `rate_ids_json`
    VILO_RECORD(TaxClass, class_id, name, rate_ids)
};

}  // namespace vilo::core::records
