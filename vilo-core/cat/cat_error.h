// The catalogue failures as core errors: one place gives each its variant and message key.
#pragma once

#include <cstdint>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::cat {

enum class CatFailure : std::uint8_t {
    TooManyRows,        // `TooManyRows` with the count
    NoItems,            // "cat-err-no-items"
    PriceListInactive,  // "cat-err-price-list-inactive"
    Withdrawn,          // "cat-err-withdrawn"
    OrderMissing,       // "cat-err-order-missing"
    OrderDamaged,       // "cat-err-order-damaged"
    OrderLimits,        // "cat-err-order-limits"
    OrderUnknown,       // "cat-err-order-unknown"
};

// Every failure but TooManyRows is `Validation` with its key; `count` serves TooManyRows only.
engine::CoreError cat_error(CatFailure failure, std::uint64_t count = 0);

}  // namespace vilo::core::cat
