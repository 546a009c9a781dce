// ValueError: the error of every value conversion and check.
//
// Parsing ids, device ids, currencies, rates, quantities and clock values, and
// checked arithmetic on scaled integers, report failure as a ValueError rather
// than stopping the program. Each variant carries the rejected input (or a
// "{} bytes" description) and has one fixed display text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "vilo-types/error_variant.h"

namespace vilo::types {

namespace detail {

struct ValueErrorAlternatives {
    // Declaration order is part of the debug form and of code that stores the error.
    enum class Kind : std::uint8_t {
        CurrencyMismatch,
        Overflow,
        InvalidQty,
        InvalidRate,
        InvalidCurrency,
        InvalidId,
        InvalidHlc,
    };

    struct CurrencyMismatch {
        static constexpr std::string_view name = "CurrencyMismatch";
        std::string a;
        std::string b;
        void debug(DebugForm& out) const;
        friend bool operator==(const CurrencyMismatch&, const CurrencyMismatch&) = default;
    };
    struct Overflow {
        static constexpr std::string_view name = "Overflow";
        friend bool operator==(const Overflow&, const Overflow&) = default;
    };
    // The other variants carry the rejected input, or a "{} bytes" description.
    struct InvalidQty {
        static constexpr std::string_view name = "InvalidQty";
        std::string text;
        void debug(DebugForm& out) const;
        friend bool operator==(const InvalidQty&, const InvalidQty&) = default;
    };
    struct InvalidRate {
        static constexpr std::string_view name = "InvalidRate";
        std::string text;
        void debug(DebugForm& out) const;
        friend bool operator==(const InvalidRate&, const InvalidRate&) = default;
    };
    struct InvalidCurrency {
        static constexpr std::string_view name = "InvalidCurrency";
        std::string text;
        void debug(DebugForm& out) const;
        friend bool operator==(const InvalidCurrency&, const InvalidCurrency&) = default;
    };
    struct InvalidId {
        static constexpr std::string_view name = "InvalidId";
        std::string text;
        void debug(DebugForm& out) const;
        friend bool operator==(const InvalidId&, const InvalidId&) = default;
    };
    struct InvalidHlc {
        static constexpr std::string_view name = "InvalidHlc";
        std::string text;
        void debug(DebugForm& out) const;
        friend bool operator==(const InvalidHlc&, const InvalidHlc&) = default;
    };

    using Variant = std::variant<CurrencyMismatch, Overflow, InvalidQty, InvalidRate,
                                 InvalidCurrency, InvalidId, InvalidHlc>;
};

}  // namespace detail

class ValueError : public ErrorVariant<detail::ValueErrorAlternatives> {
  public:
    using ErrorVariant::ErrorVariant;

    static ValueError currency_mismatch(std::string a, std::string b) {
        return CurrencyMismatch{std::move(a), std::move(b)};
    }
    static ValueError overflow() { return Overflow{}; }
    static ValueError invalid_qty(std::string text) { return InvalidQty{std::move(text)}; }
    static ValueError invalid_rate(std::string text) { return InvalidRate{std::move(text)}; }
    static ValueError invalid_currency(std::string text) {
        return InvalidCurrency{std::move(text)};
    }
    static ValueError invalid_id(std::string text) { return InvalidId{std::move(text)}; }
    static ValueError invalid_hlc(std::string text) { return InvalidHlc{std::move(text)}; }

    // The carried text: the rejected input, or the first currency of a mismatch;
    // empty for Overflow.
    const std::string& text() const;
    // The second currency of a mismatch; empty for every other variant.
    const std::string& other_text() const;

    // Display text, e.g. "invalid id: 15 bytes".
    std::string message() const;
};

// The display text of the error (same as ValueError::message).
std::string value_error_text(const ValueError& error);

}  // namespace vilo::types
