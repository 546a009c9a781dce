// OplogError: what the operation envelope and the operation log report.
//
// Checking an envelope fails on its hash, its signature or a clock that names
// another author; decoding fails with a description of the malformed bytes;
// the log's reads and writes fail with the database's own error, and a stored
// value that does not convert fails with the value error. Each variant has one
// fixed display text, and none of them ever stops the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "vilo-store/store_error.h"
#include "vilo-types/error_variant.h"
#include "vilo-types/value_error.h"

namespace vilo::oplog {

namespace detail {

struct OplogErrorAlternatives {
    // Declaration order is the variant index.
    enum class Kind : std::uint8_t {
        HashMismatch,
        BadSignature,
        HlcDeviceMismatch,
        Encoding,
        Sqlite,
        Types,
    };

    struct HashMismatch {
        static constexpr std::string_view name = "HashMismatch";
        friend bool operator==(const HashMismatch&, const HashMismatch&) = default;
    };
    struct BadSignature {
        static constexpr std::string_view name = "BadSignature";
        friend bool operator==(const BadSignature&, const BadSignature&) = default;
    };
    struct HlcDeviceMismatch {
        static constexpr std::string_view name = "HlcDeviceMismatch";
        friend bool operator==(const HlcDeviceMismatch&, const HlcDeviceMismatch&) = default;
    };
    // The decoder's description of the fault.
    struct Encoding {
        static constexpr std::string_view name = "Encoding";
        std::string message;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Encoding&, const Encoding&) = default;
    };
    struct Sqlite {
        static constexpr std::string_view name = "Sqlite";
        store::SqliteError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Sqlite&, const Sqlite&) = default;
    };
    struct Types {
        static constexpr std::string_view name = "Types";
        types::ValueError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Types&, const Types&) = default;
    };

    using Variant =
        std::variant<HashMismatch, BadSignature, HlcDeviceMismatch, Encoding, Sqlite, Types>;
};

}  // namespace detail

class OplogError : public types::ErrorVariant<detail::OplogErrorAlternatives> {
  public:
    using ErrorVariant::ErrorVariant;
    // Implicit, so that VILO_TRY lifts database and value errors.
    OplogError(store::SqliteError e) : ErrorVariant(Sqlite{std::move(e)}) {}
    OplogError(types::ValueError e) : ErrorVariant(Types{std::move(e)}) {}
    // A stored value that does not read is the database's error, naming the column.
    OplogError(const store::ColumnError& e) : OplogError(store::SqliteError(e)) {}

    static OplogError hash_mismatch() { return HashMismatch{}; }
    static OplogError bad_signature() { return BadSignature{}; }
    static OplogError hlc_device_mismatch() { return HlcDeviceMismatch{}; }
    static OplogError encoding(std::string message) { return Encoding{std::move(message)}; }

    // Display text: "envelope hash does not match its contents", "encoding: {}",
    // SQLite's own message, the value error's own text, ...
    std::string message() const;
};

}  // namespace vilo::oplog
