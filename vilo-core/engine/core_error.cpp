// CoreError texts: the display form of each variant and the debug form of each payload.

#include "vilo-core/engine/core_error.h"

#include "vilo-types/debug_text.h"

#include <fmt/format.h>

namespace vilo::core::engine {

static_assert(CoreError::kind_of<CoreError::Sqlite>() == CoreError::Kind::Sqlite);

namespace detail {

namespace {

using types::debug_quoted;
using types::DebugForm;

std::string number(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

using A = CoreErrorAlternatives;

void A::Forbidden::debug(DebugForm& out) const {
    out.item(debug_quoted(permission));
}
void A::Validation::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void A::NotFound::debug(DebugForm& out) const {
    out.item(debug_quoted(what));
}
void A::WrongSecret::debug(DebugForm& out) const {
    out.field("remaining", number(remaining));
}
void A::LockedOut::debug(DebugForm& out) const {
    out.field("until", number(until));
}
void A::Conflict::debug(DebugForm& out) const {
    out.field("by", types::debug_optional(
                        by, [](const types::Id& id) { return types::debug_string(id); }))
        .field("at_ms", number(at_ms));
}
void A::NeedsOverride::debug(DebugForm& out) const {
    out.field("permission", debug_quoted(permission))
        .field("limit", types::debug_optional(limit, number));
}
void A::InsufficientStock::debug(DebugForm& out) const {
    out.field("item", types::debug_string(item)).field("on_hand", number(on_hand.raw()));
}
void A::Unbalanced::debug(DebugForm& out) const {
    out.field("difference", number(difference.raw()));
}
void A::PeriodClosed::debug(DebugForm& out) const {
    out.field("period", debug_quoted(period));
}
void A::TooManyRows::debug(DebugForm& out) const {
    out.field("count", std::to_string(count));
}
void A::Store::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void A::Encoding::debug(DebugForm& out) const {
    out.item(debug_quoted(message));
}
void A::PossibleDuplicates::debug(DebugForm& out) const {
    std::string list = "[";
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i > 0) {
            list += ", ";
        }
        list += types::debug_form(hits[i]);
    }
    out.item(list + "]");
}
void A::Types::debug(DebugForm& out) const {
    out.item(error.debug());
}
void A::Oplog::debug(DebugForm& out) const {
    out.item(error.debug());
}
void A::Sqlite::debug(DebugForm& out) const {
    out.item(types::debug_form(error));
}

}  // namespace detail

namespace {

CoreError::Variant from_store(const store::StoreError& e) {
    if (const auto* sqlite = e.get_if<store::SqliteError>()) {
        return CoreError::Sqlite{*sqlite};
    }
    return CoreError::Store{e.message()};
}

CoreError::Variant from_column(const store::ColumnError& e) {
    if (const auto* refused = e.value_error()) {
        return CoreError::Types{*refused};
    }
    return CoreError::Sqlite{store::SqliteError(e)};
}

}  // namespace

CoreError::CoreError(const store::StoreError& e) : ErrorVariant(from_store(e)) {}

CoreError::CoreError(const store::ColumnError& e) : ErrorVariant(from_column(e)) {}

std::string CoreError::message() const {
    return std::visit(
        types::Overloaded{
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
            [](const PossibleDuplicates&) -> std::string { return "possible duplicate customers"; },
            [](const Types& e) { return e.error.message(); },
            [](const Oplog& e) { return e.error.message(); },
            [](const Sqlite& e) { return e.error.message; },
        },
        value());
}

}  // namespace vilo::core::engine
