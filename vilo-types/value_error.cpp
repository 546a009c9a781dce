// ValueError texts: the display and debug forms of each variant.

#include "vilo-types/value_error.h"

#include "vilo-types/debug_text.h"

namespace vilo::types {
namespace {

std::string_view prefix(ValueError::Kind kind) {
    switch (kind) {
        case ValueError::Kind::CurrencyMismatch:
            return "currency mismatch: ";
        case ValueError::Kind::Overflow:
            return "arithmetic overflow";
        case ValueError::Kind::InvalidQty:
            return "invalid quantity: ";
        case ValueError::Kind::InvalidRate:
            return "invalid rate: ";
        case ValueError::Kind::InvalidCurrency:
            return "invalid currency: ";
        case ValueError::Kind::InvalidId:
            return "invalid id: ";
        case ValueError::Kind::InvalidHlc:
            return "invalid hlc: ";
    }
    return "";
}


}  // namespace

ValueError ValueError::currency_mismatch(std::string a, std::string b) {
    return ValueError(Kind::CurrencyMismatch, std::move(a), std::move(b));
}
ValueError ValueError::overflow() {
    return ValueError(Kind::Overflow, {}, {});
}
ValueError ValueError::invalid_qty(std::string text) {
    return ValueError(Kind::InvalidQty, std::move(text), {});
}
ValueError ValueError::invalid_rate(std::string text) {
    return ValueError(Kind::InvalidRate, std::move(text), {});
}
ValueError ValueError::invalid_currency(std::string text) {
    return ValueError(Kind::InvalidCurrency, std::move(text), {});
}
ValueError ValueError::invalid_id(std::string text) {
    return ValueError(Kind::InvalidId, std::move(text), {});
}
ValueError ValueError::invalid_hlc(std::string text) {
    return ValueError(Kind::InvalidHlc, std::move(text), {});
}

std::string ValueError::message() const {
    std::string out(prefix(kind_));
    switch (kind_) {
        case Kind::Overflow:
            break;
        case Kind::CurrencyMismatch:
            out += text_;
            out += " vs ";
            out += other_;
            break;
        default:
            out += text_;
    }
    return out;
}

std::string ValueError::debug() const {
    std::string out(kind_name(kind_));
    switch (kind_) {
        case Kind::Overflow:
            break;
        case Kind::CurrencyMismatch:
            out += '(';
            append_debug_quoted(out, text_);
            out += ", ";
            append_debug_quoted(out, other_);
            out += ')';
            break;
        default:
            out += '(';
            append_debug_quoted(out, text_);
            out += ')';
    }
    return out;
}

std::string_view kind_name(ValueError::Kind kind) {
    switch (kind) {
        case ValueError::Kind::CurrencyMismatch:
            return "CurrencyMismatch";
        case ValueError::Kind::Overflow:
            return "Overflow";
        case ValueError::Kind::InvalidQty:
            return "InvalidQty";
        case ValueError::Kind::InvalidRate:
            return "InvalidRate";
        case ValueError::Kind::InvalidCurrency:
            return "InvalidCurrency";
        case ValueError::Kind::InvalidId:
            return "InvalidId";
        case ValueError::Kind::InvalidHlc:
            return "InvalidHlc";
    }
    return "";
}

std::string value_error_text(const ValueError& error) {
    return error.message();
}

}  // namespace vilo::types
