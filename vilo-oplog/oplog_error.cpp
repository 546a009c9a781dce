// OplogError texts: the display and debug forms of each variant.

#include "vilo-oplog/oplog_error.h"

#include "vilo-types/debug_text.h"

#include <fmt/format.h>

namespace vilo::oplog {

namespace {

using types::append_debug_quoted;
using types::Overloaded;

}  // namespace

std::string_view kind_name(OplogError::Kind kind) {
    switch (kind) {
        case OplogError::Kind::HashMismatch:
            return "HashMismatch";
        case OplogError::Kind::BadSignature:
            return "BadSignature";
        case OplogError::Kind::HlcDeviceMismatch:
            return "HlcDeviceMismatch";
        case OplogError::Kind::Encoding:
            return "Encoding";
        case OplogError::Kind::Sqlite:
            return "Sqlite";
        case OplogError::Kind::Types:
            return "Types";
    }
    return "";
}

std::string debug_string(const store::SqliteError& error) {
    std::string out = fmt::format("SqliteError {{ code: {}, message: ", error.code);
    append_debug_quoted(out, error.message);
    out += " }";
    return out;
}

std::string OplogError::message() const {
    return std::visit(
        Overloaded{
            [](const HashMismatch&) -> std::string {
                return "envelope hash does not match its contents";
            },
            [](const BadSignature&) -> std::string { return "envelope signature is invalid"; },
            [](const HlcDeviceMismatch&) -> std::string {
                return "hlc device differs from author device";
            },
            [](const Encoding& e) { return "encoding: " + e.message; },
            [](const Sqlite& e) { return e.error.message; },
            [](const Types& e) { return e.error.message(); },
        },
        value_);
}

std::string OplogError::debug() const {
    std::string out(kind_name(kind()));
    std::visit(Overloaded{
                   [](const HashMismatch&) {},
                   [](const BadSignature&) {},
                   [](const HlcDeviceMismatch&) {},
                   [&](const Encoding& e) {
                       out += '(';
                       append_debug_quoted(out, e.message);
                       out += ')';
                   },
                   [&](const Sqlite& e) { out += '(' + debug_string(e.error) + ')'; },
                   [&](const Types& e) { out += '(' + e.error.debug() + ')'; },
               },
               value_);
    return out;
}

}  // namespace vilo::oplog
