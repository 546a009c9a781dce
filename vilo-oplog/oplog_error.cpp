// OplogError texts: the display and debug forms of each variant.

#include "vilo-oplog/oplog_error.h"

#include "vilo-types/debug_text.h"

namespace vilo::oplog {

static_assert(OplogError::kind_of<OplogError::Types>() == OplogError::Kind::Types);

namespace detail {

void OplogErrorAlternatives::Encoding::debug(types::DebugForm& out) const {
    out.item(types::debug_quoted(message));
}

void OplogErrorAlternatives::Sqlite::debug(types::DebugForm& out) const {
    out.item(types::debug_form(error));
}

void OplogErrorAlternatives::Types::debug(types::DebugForm& out) const {
    out.item(error.debug());
}

}  // namespace detail

std::string OplogError::message() const {
    return std::visit(
        types::Overloaded{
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
        value());
}

}  // namespace vilo::oplog
