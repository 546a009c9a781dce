// CoreError texts: the display and debug forms of each variant.

#include "vilo-core/engine/core_error.h"

#include "vilo-types/debug_text.h"

#include <fmt/format.h>

namespace vilo::core::engine {

namespace {

using types::debug_quoted;
using types::Overloaded;


std::string debug_optional_id(const std::optional<types::Id>& id) {
    return id ? "Some(" + types::debug_string(*id) + ")" : "None";
}

std::string debug_optional_int(const std::optional<std::int64_t>& v) {
    return v ? fmt::format("Some({})", *v) : "None";
}

std::string debug_hit(const cus::DuplicateHit& hit) {
    return fmt::format("DuplicateHit {{ id: {}, code: {}, phone: {}, balance: {}, reason: {} }}",
                       types::debug_string(hit.id), debug_quoted(hit.code), debug_quoted(hit.phone),
                       hit.balance.raw(), cus::reason_name(hit.reason));
}

}  // namespace

CoreError::CoreError(const store::StoreError& e)
    : value_(e.is<store::SqliteError>() ? Variant(Sqlite{*e.get_if<store::SqliteError>()})
                                        : Variant(Store{e.message()})) {}

std::string_view kind_name(CoreError::Kind kind) {
    using K = CoreError::Kind;
    switch (kind) {
        case K::Forbidden:
            return "Forbidden";
        case K::Validation:
            return "Validation";
        case K::NotFound:
            return "NotFound";
        case K::WrongSecret:
            return "WrongSecret";
        case K::LockedOut:
            return "LockedOut";
        case K::Stale:
            return "Stale";
        case K::Conflict:
            return "Conflict";
        case K::InexactUnitConversion:
            return "InexactUnitConversion";
        case K::NeedsOverride:
            return "NeedsOverride";
        case K::NoOpenShift:
            return "NoOpenShift";
        case K::InsufficientStock:
            return "InsufficientStock";
        case K::Unbalanced:
            return "Unbalanced";
        case K::PeriodClosed:
            return "PeriodClosed";
        case K::NotEditable:
            return "NotEditable";
        case K::TooManyRows:
            return "TooManyRows";
        case K::Store:
            return "Store";
        case K::Encoding:
            return "Encoding";
        case K::PossibleDuplicates:
            return "PossibleDuplicates";
        case K::Types:
            return "Types";
        case K::Oplog:
            return "Oplog";
        case K::Sqlite:
            return "Sqlite";
    }
    return "";
}

std::string CoreError::message() const {
    return std::visit(
        Overloaded{
            [](const Forbidden& e) { return "permission denied: " + e.permission; },
            [](const Validation& e) { return e.text; },
            [](const NotFound& e) { return "not found: " + e.what; },
            [](const WrongSecret& e) {
                return fmt::format("wrong PIN or password ({} tries left)", e.remaining);
            },
            [](const LockedOut& e) { return fmt::format("locked until {}", e.until); },
            [](const Stale&) -> std::string { return "record was changed by someone else"; },
            [](const Conflict&) -> std::string { return "changed by someone else"; },
            [](const InexactUnitConversion&) -> std::string {
                return "that quantity cannot be expressed exactly in this unit";
            },
            [](const NeedsOverride& e) { return "needs approval: " + e.permission; },
            [](const NoOpenShift&) -> std::string { return "open a shift on this PC first"; },
            [](const InsufficientStock& e) {
                return fmt::format("not enough stock ({} on hand)", e.on_hand.raw());
            },
            [](const Unbalanced& e) {
                return fmt::format("the journal is out of balance by {}", e.difference.raw());
            },
            [](const PeriodClosed& e) { return fmt::format("period {} is closed", e.period); },
            [](const NotEditable&) -> std::string { return "only drafts can be edited"; },
            [](const TooManyRows& e) {
                return fmt::format("too many catalogue rows ({})", e.count);
            },
            [](const Store& e) { return "store: " + e.text; },
            [](const Encoding& e) { return "encoding: " + e.message; },
            [](const PossibleDuplicates&) -> std::string {
                return "possible duplicate customers";
            },
            [](const Types& e) { return e.error.message(); },
            [](const Oplog& e) { return e.error.message(); },
            [](const Sqlite& e) { return e.error.message; },
        },
        value_);
}

std::string CoreError::debug() const {
    const std::string name(kind_name(kind()));
    return std::visit(
        Overloaded{
            [&](const Forbidden& e) { return name + "(" + debug_quoted(e.permission) + ")"; },
            [&](const Validation& e) { return name + "(" + debug_quoted(e.text) + ")"; },
            [&](const NotFound& e) { return name + "(" + debug_quoted(e.what) + ")"; },
            [&](const WrongSecret& e) {
                return fmt::format("{} {{ remaining: {} }}", name, e.remaining);
            },
            [&](const LockedOut& e) { return fmt::format("{} {{ until: {} }}", name, e.until); },
            [&](const Stale&) { return name; },
            [&](const Conflict& e) {
                return fmt::format("{} {{ by: {}, at_ms: {} }}", name, debug_optional_id(e.by),
                                   e.at_ms);
            },
            [&](const InexactUnitConversion&) { return name; },
            [&](const NeedsOverride& e) {
                return fmt::format("{} {{ permission: {}, limit: {} }}", name,
                                   debug_quoted(e.permission), debug_optional_int(e.limit));
            },
            [&](const NoOpenShift&) { return name; },
            [&](const InsufficientStock& e) {
                return fmt::format("{} {{ item: {}, on_hand: {} }}", name,
                                   types::debug_string(e.item), e.on_hand.raw());
            },
            [&](const Unbalanced& e) {
                return fmt::format("{} {{ difference: {} }}", name, e.difference.raw());
            },
            [&](const PeriodClosed& e) {
                return fmt::format("{} {{ period: {} }}", name, debug_quoted(e.period));
            },
            [&](const NotEditable&) { return name; },
            [&](const TooManyRows& e) {
                return fmt::format("{} {{ count: {} }}", name, e.count);
            },
            [&](const Store& e) { return name + "(" + debug_quoted(e.text) + ")"; },
            [&](const Encoding& e) { return name + "(" + debug_quoted(e.message) + ")"; },
            [&](const PossibleDuplicates& e) {
                std::string out = name + "([";
                for (std::size_t i = 0; i < e.hits.size(); ++i) {
                    if (i > 0) {
                        out += ", ";
                    }
                    out += debug_hit(e.hits[i]);
                }
                return out + "])";
            },
            [&](const Types& e) { return name + "(" + e.error.debug() + ")"; },
            [&](const Oplog& e) { return name + "(" + e.error.debug() + ")"; },
            [&](const Sqlite& e) { return name + "(" + oplog::debug_string(e.error) + ")"; },
        },
        value_);
}

}  // namespace vilo::core::engine
