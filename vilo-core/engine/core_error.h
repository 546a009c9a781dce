// CoreError: the one error type of the domain core.
//
// Every command and query of the core (the engine's write path, projections,
// permission checks, sign-in, the audit log, the outbound queue and every
// domain) answers with its result or exactly one CoreError. The variants are
// the core's vocabulary for what went wrong; the service layer maps each one to
// a message key, and `message()` gives its plain-English form for logs.
//
// Value errors, operation-log errors, database errors, store errors and
// encoding errors convert implicitly, so VILO_TRY lifts them unchanged into
// `Types`, `Oplog`, `Sqlite`, `Store` and `Encoding`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-core/cus/duplicate_hit.h"
#include "vilo-oplog/oplog_error.h"
#include "vilo-store/store_error.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/value_error.h"

namespace vilo::core::engine {

namespace detail {
template <class T, class V>
struct IsAlternative : std::false_type {};
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};
}  // namespace detail

class CoreError {
public:
    // Declaration order is the variant index, used by the debug form and by
    // code that stores an error.
    enum class Kind : std::uint8_t {
        Forbidden,
        Validation,
        NotFound,
        WrongSecret,
        LockedOut,
        Stale,
        Conflict,
        InexactUnitConversion,
        NeedsOverride,
        NoOpenShift,
        InsufficientStock,
        Unbalanced,
        PeriodClosed,
        NotEditable,
        TooManyRows,
        Store,
        Encoding,
        PossibleDuplicates,
        Types,
        Oplog,
        Sqlite,
    };

    // The permission key that was missing, never a sentence.
    struct Forbidden {
        std::string permission;
        friend bool operator==(const Forbidden&, const Forbidden&) = default;
    };
    // As a rule a message key ("adm-err-restore-pending"), passed on unchanged.
    struct Validation {
        std::string text;
        friend bool operator==(const Validation&, const Validation&) = default;
    };
    // What was not found: "user", "op kind pos.sale.completed", a table and id.
    struct NotFound {
        std::string what;
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    struct WrongSecret {
        std::uint32_t remaining = 0;
        friend bool operator==(const WrongSecret&, const WrongSecret&) = default;
    };
    // Milliseconds since 1970 at which the lockout ends.
    struct LockedOut {
        std::int64_t until = 0;
        friend bool operator==(const LockedOut&, const LockedOut&) = default;
    };
    struct Stale {
        friend bool operator==(const Stale&, const Stale&) = default;
    };
    struct Conflict {
        std::optional<types::Id> by;
        std::int64_t at_ms = 0;
        friend bool operator==(const Conflict&, const Conflict&) = default;
    };
    struct InexactUnitConversion {
        friend bool operator==(const InexactUnitConversion&, const InexactUnitConversion&) =
            default;
    };
    // `limit` is the acting role's limit, absent for a flag or an unlimited role.
    struct NeedsOverride {
        std::string permission;
        std::optional<std::int64_t> limit;
        friend bool operator==(const NeedsOverride&, const NeedsOverride&) = default;
    };
    struct NoOpenShift {
        friend bool operator==(const NoOpenShift&, const NoOpenShift&) = default;
    };
    struct InsufficientStock {
        types::Id item;
        types::Qty on_hand;
        friend bool operator==(const InsufficientStock&, const InsufficientStock&) = default;
    };
    struct Unbalanced {
        types::Money difference;
        friend bool operator==(const Unbalanced&, const Unbalanced&) = default;
    };
    struct PeriodClosed {
        std::string period;
        friend bool operator==(const PeriodClosed&, const PeriodClosed&) = default;
    };
    struct NotEditable {
        friend bool operator==(const NotEditable&, const NotEditable&) = default;
    };
    struct TooManyRows {
        std::uint64_t count = 0;
        friend bool operator==(const TooManyRows&, const TooManyRows&) = default;
    };
    struct Store {
        std::string text;
        friend bool operator==(const Store&, const Store&) = default;
    };
    // The encoder's, decoder's or JSON reader's message.
    struct Encoding {
        std::string message;
        friend bool operator==(const Encoding&, const Encoding&) = default;
    };
    struct PossibleDuplicates {
        std::vector<cus::DuplicateHit> hits;
        friend bool operator==(const PossibleDuplicates&, const PossibleDuplicates&) = default;
    };
    struct Types {
        types::ValueError error;
        friend bool operator==(const Types&, const Types&) = default;
    };
    struct Oplog {
        oplog::OplogError error;
        friend bool operator==(const Oplog&, const Oplog&) = default;
    };
    struct Sqlite {
        store::SqliteError error;
        friend bool operator==(const Sqlite&, const Sqlite&) = default;
    };

    using Variant = std::variant<Forbidden, Validation, NotFound, WrongSecret, LockedOut, Stale,
                                 Conflict, InexactUnitConversion, NeedsOverride, NoOpenShift,
                                 InsufficientStock, Unbalanced, PeriodClosed, NotEditable,
                                 TooManyRows, Store, Encoding, PossibleDuplicates, Types, Oplog,
                                 Sqlite>;

    // Each variant converts implicitly: `return CoreError::Stale{};`.
    template <class V>
        requires detail::IsAlternative<std::remove_cvref_t<V>, Variant>::value
    CoreError(V&& v) : value_(std::forward<V>(v)) {}

    // The wrapped errors, implicit so that VILO_TRY converts them.
    CoreError(types::ValueError e) : value_(Types{std::move(e)}) {}
    CoreError(oplog::OplogError e) : value_(Oplog{std::move(e)}) {}
    CoreError(store::SqliteError e) : value_(Sqlite{std::move(e)}) {}
    CoreError(types::encoding::EncodingError e) : value_(Encoding{std::move(e.message)}) {}
    // A database failure inside the store stays `Sqlite`; the store's own
    // failures (a stopped thread, a failed migration, the operating system)
    // become `Store` with the store's text.
    CoreError(const store::StoreError& e);

    static CoreError forbidden(std::string permission) { return Forbidden{std::move(permission)}; }
    static CoreError validation(std::string text) { return Validation{std::move(text)}; }
    static CoreError not_found(std::string what) { return NotFound{std::move(what)}; }
    static CoreError store(std::string text) { return Store{std::move(text)}; }
    static CoreError encoding(std::string message) { return Encoding{std::move(message)}; }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Variant& value() const { return value_; }

    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&value_);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }

    // The display text, e.g. "permission denied: pos.sale.discount".
    std::string message() const;
    // The debug form for logs, e.g. WrongSecret { remaining: 2 },
    // Forbidden("pos.void"), Conflict { by: None, at_ms: 5 }, Stale.
    std::string debug() const;

    friend bool operator==(const CoreError&, const CoreError&) = default;

private:
    Variant value_;
};

// The variant's name as written in the debug form ("NeedsOverride").
std::string_view kind_name(CoreError::Kind kind);

}  // namespace vilo::core::engine
