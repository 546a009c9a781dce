// The common shape of Money, Qty and Rate: a signed 64-bit scaled integer.
//
// Each of the three is its own type (a Money is never added to a Qty by
// mistake) but they share the raw accessor, the ordering and the checked
// arithmetic, which reports Overflow instead of wrapping.
#pragma once

#include <compare>
#include <cstdint>
#include <expected>

#include "vilo-types/value_error.h"

namespace vilo::types::detail {

template <class Derived>
class ScaledInt {
  public:
    constexpr ScaledInt() = default;
    constexpr explicit ScaledInt(std::int64_t raw) : value_(raw) {}

    // The scaled integer itself: what is stored, encoded and summed.
    constexpr std::int64_t raw() const { return value_; }

    std::expected<Derived, ValueError> checked_add(Derived other) const {
        std::int64_t out = 0;
        if (__builtin_add_overflow(value_, other.raw(), &out)) {
            return std::unexpected(ValueError::overflow());
        }
        return Derived(out);
    }

    std::expected<Derived, ValueError> checked_sub(Derived other) const {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(value_, other.raw(), &out)) {
            return std::unexpected(ValueError::overflow());
        }
        return Derived(out);
    }

    std::expected<Derived, ValueError> checked_neg() const {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(std::int64_t{0}, value_, &out)) {
            return std::unexpected(ValueError::overflow());
        }
        return Derived(out);
    }

    // Multiplies by a plain integer count (not by another scaled value).
    std::expected<Derived, ValueError> checked_mul(std::int64_t factor) const {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(value_, factor, &out)) {
            return std::unexpected(ValueError::overflow());
        }
        return Derived(out);
    }

    friend constexpr bool operator==(const ScaledInt&, const ScaledInt&) = default;
    friend constexpr auto operator<=>(const ScaledInt&, const ScaledInt&) = default;

  private:
    std::int64_t value_ = 0;
};

}  // namespace vilo::types::detail
