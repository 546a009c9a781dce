// ValueError texts: the display and debug forms of each variant.

#include "vilo-types/value_error.h"

#include "vilo-types/debug_text.h"

namespace vilo::types {

static_assert(ValueError::kind_of<ValueError::InvalidHlc>() == ValueError::Kind::InvalidHlc);

namespace detail {

void ValueErrorAlternatives::CurrencyMismatch::debug(DebugForm& out) const {
    out.item(debug_quoted(a)).item(debug_quoted(b));
}

void ValueErrorAlternatives::InvalidQty::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void ValueErrorAlternatives::InvalidRate::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void ValueErrorAlternatives::InvalidCurrency::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void ValueErrorAlternatives::InvalidId::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void ValueErrorAlternatives::InvalidHlc::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}

}  // namespace detail

namespace {

const std::string kNoText;

}  // namespace

const std::string& ValueError::text() const {
    return std::visit(Overloaded{
                          [](const CurrencyMismatch& e) -> const std::string& { return e.a; },
                          [](const Overflow&) -> const std::string& { return kNoText; },
                          [](const auto& e) -> const std::string& { return e.text; },
                      },
                      value());
}

const std::string& ValueError::other_text() const {
    const auto* mismatch = get_if<CurrencyMismatch>();
    return mismatch != nullptr ? mismatch->b : kNoText;
}

std::string ValueError::message() const {
    return std::visit(
        Overloaded{
            [](const CurrencyMismatch& e) { return "currency mismatch: " + e.a + " vs " + e.b; },
            [](const Overflow&) { return std::string("arithmetic overflow"); },
            [](const InvalidQty& e) { return "invalid quantity: " + e.text; },
            [](const InvalidRate& e) { return "invalid rate: " + e.text; },
            [](const InvalidCurrency& e) { return "invalid currency: " + e.text; },
            [](const InvalidId& e) { return "invalid id: " + e.text; },
            [](const InvalidHlc& e) { return "invalid hlc: " + e.text; },
        },
        value());
}

std::string value_error_text(const ValueError& error) {
    return error.message();
}

}  // namespace vilo::types
