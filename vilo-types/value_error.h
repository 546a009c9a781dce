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

namespace vilo::types {

class ValueError {
  public:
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

    static ValueError currency_mismatch(std::string a, std::string b);
    static ValueError overflow();
    static ValueError invalid_qty(std::string text);
    static ValueError invalid_rate(std::string text);
    static ValueError invalid_currency(std::string text);
    static ValueError invalid_id(std::string text);
    static ValueError invalid_hlc(std::string text);

    Kind kind() const { return kind_; }
    // The carried text: the rejected input, or the first currency of a mismatch.
    const std::string& text() const { return text_; }
    // The second currency of a mismatch; empty for every other variant.
    const std::string& other_text() const { return other_; }

    // Display text, e.g. "invalid id: 15 bytes".
    std::string message() const;
    // Debug form: the variant name, then the payload in parentheses,
    // e.g. InvalidId("15 bytes"), CurrencyMismatch("LKR", "USD"), Overflow.
    std::string debug() const;

    friend bool operator==(const ValueError&, const ValueError&) = default;

  private:
    ValueError(Kind kind, std::string text, std::string other)
        : kind_(kind), text_(std::move(text)), other_(std::move(other)) {}

    Kind kind_;
    std::string text_;
    std::string other_;
};

// The variant's name as written in the debug form ("InvalidId").
std::string_view kind_name(ValueError::Kind kind);

// The display text of the error (same as ValueError::message).
std::string value_error_text(const ValueError& error);

}  // namespace vilo::types
