// CoreError: the one error type of the domain core.
//
// Every command and query of the core (the engine's write path, projections,
// permission checks, sign-in, the audit log, the outbound queue and every
// domain) answers with its result or exactly one CoreError. The variants are
// the core's vocabulary for what went wrong; the service layer maps each one to
// a message key, and `message()` gives its plain-English form for logs.
//
// Value errors, operation-log errors, database errors, store errors, column
// reading errors and encoding errors convert implicitly, so VILO_TRY lifts them
// unchanged into `Types`, `Oplog`, `Sqlite`, `Store` and `Encoding`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-core/engine/duplicate_hit.h"
#include "vilo-oplog/oplog_error.h"
#include "vilo-store/store_error.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/error_variant.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/value_error.h"

namespace vilo::core::engine {

namespace detail {

struct CoreErrorAlternatives {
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
        static constexpr std::string_view name = "Forbidden";
        std::string permission;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Forbidden&, const Forbidden&) = default;
    };
    // As a rule a message key ("adm-err-restore-pending"), passed on unchanged.
    struct Validation {
        static constexpr std::string_view name = "Validation";
        std::string text;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Validation&, const Validation&) = default;
    };
    // What was not found: "user", "op kind pos.sale.completed", a table and id.
    struct NotFound {
        static constexpr std::string_view name = "NotFound";
        std::string what;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    struct WrongSecret {
        static constexpr std::string_view name = "WrongSecret";
        std::uint32_t remaining = 0;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const WrongSecret&, const WrongSecret&) = default;
    };
    // Milliseconds since 1970 at which the lockout ends.
    struct LockedOut {
        static constexpr std::string_view name = "LockedOut";
        std::int64_t until = 0;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const LockedOut&, const LockedOut&) = default;
    };
    struct Stale {
        static constexpr std::string_view name = "Stale";
        friend bool operator==(const Stale&, const Stale&) = default;
    };
    struct Conflict {
        static constexpr std::string_view name = "Conflict";
        std::optional<types::Id> by;
        std::int64_t at_ms = 0;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Conflict&, const Conflict&) = default;
    };
    struct InexactUnitConversion {
        static constexpr std::string_view name = "InexactUnitConversion";
        friend bool operator==(const InexactUnitConversion&,
                               const InexactUnitConversion&) = default;
    };
    // `limit` is the acting role's limit, absent for a flag or an unlimited role.
    struct NeedsOverride {
        static constexpr std::string_view name = "NeedsOverride";
        std::string permission;
        std::optional<std::int64_t> limit;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const NeedsOverride&, const NeedsOverride&) = default;
    };
    struct NoOpenShift {
        static constexpr std::string_view name = "NoOpenShift";
        friend bool operator==(const NoOpenShift&, const NoOpenShift&) = default;
    };
    struct InsufficientStock {
        static constexpr std::string_view name = "InsufficientStock";
        types::Id item;
        types::Qty on_hand;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const InsufficientStock&, const InsufficientStock&) = default;
    };
    struct Unbalanced {
        static constexpr std::string_view name = "Unbalanced";
        types::Money difference;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Unbalanced&, const Unbalanced&) = default;
    };
    struct PeriodClosed {
        static constexpr std::string_view name = "PeriodClosed";
        std::string period;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const PeriodClosed&, const PeriodClosed&) = default;
    };
    struct NotEditable {
        static constexpr std::string_view name = "NotEditable";
        friend bool operator==(const NotEditable&, const NotEditable&) = default;
    };
    struct TooManyRows {
        static constexpr std::string_view name = "TooManyRows";
        std::uint64_t count = 0;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const TooManyRows&, const TooManyRows&) = default;
    };
    struct Store {
        static constexpr std::string_view name = "Store";
        std::string text;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Store&, const Store&) = default;
    };
    // The encoder's, decoder's or JSON reader's message.
    struct Encoding {
        static constexpr std::string_view name = "Encoding";
        std::string message;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Encoding&, const Encoding&) = default;
    };
    struct PossibleDuplicates {
        static constexpr std::string_view name = "PossibleDuplicates";
        std::vector<DuplicateHit> hits;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const PossibleDuplicates&, const PossibleDuplicates&) = default;
    };
    struct Types {
        static constexpr std::string_view name = "Types";
        types::ValueError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Types&, const Types&) = default;
    };
    struct Oplog {
        static constexpr std::string_view name = "Oplog";
        oplog::OplogError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Oplog&, const Oplog&) = default;
    };
    struct Sqlite {
        static constexpr std::string_view name = "Sqlite";
        store::SqliteError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Sqlite&, const Sqlite&) = default;
    };

    using Variant =
        std::variant<Forbidden, Validation, NotFound, WrongSecret, LockedOut, Stale, Conflict,
                     InexactUnitConversion, NeedsOverride, NoOpenShift, InsufficientStock,
                     Unbalanced, PeriodClosed, NotEditable, TooManyRows, Store, Encoding,
                     PossibleDuplicates, Types, Oplog, Sqlite>;
};

}  // namespace detail

class CoreError : public types::ErrorVariant<detail::CoreErrorAlternatives> {
  public:
    // Each variant converts implicitly: `return CoreError::Stale{};`.
    using ErrorVariant::ErrorVariant;

    // The wrapped errors, implicit so that VILO_TRY converts them.
    CoreError(types::ValueError e) : ErrorVariant(Types{std::move(e)}) {}
    CoreError(oplog::OplogError e) : ErrorVariant(Oplog{std::move(e)}) {}
    CoreError(store::SqliteError e) : ErrorVariant(Sqlite{std::move(e)}) {}
    CoreError(types::encoding::EncodingError e) : ErrorVariant(Encoding{std::move(e.message)}) {}
    // A database failure inside the store stays `Sqlite`; the store's own
    // failures (a stopped thread, a failed migration, the operating system)
    // become `Store` with the store's text.
    CoreError(const store::StoreError& e);
    // A stored value that its value type refuses is that value error (an id
    // column of 15 bytes fails as InvalidId "15 bytes", as any other input
    // would); any other column that does not read is the database's type
    // mismatch, naming the column.
    CoreError(const store::ColumnError& e);

    static CoreError forbidden(std::string permission) { return Forbidden{std::move(permission)}; }
    static CoreError validation(std::string text) { return Validation{std::move(text)}; }
    static CoreError not_found(std::string what) { return NotFound{std::move(what)}; }
    static CoreError store(std::string text) { return Store{std::move(text)}; }
    static CoreError encoding(std::string message) { return Encoding{std::move(message)}; }

    // The display text, e.g. "permission denied: pos.sale.discount".
    std::string message() const;
};

}  // namespace vilo::core::engine
