// ValueError texts: the display and debug forms of each variant.

#include "vilo-types/value_error.h"

#include <cstdio>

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

// A payload text in the debug form: quoted, with quotes, backslashes and
// control characters escaped so a log line shows exactly what was refused.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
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
            append_quoted(out, text_);
            out += ", ";
            append_quoted(out, other_);
            out += ')';
            break;
        default:
            out += '(';
            append_quoted(out, text_);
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
