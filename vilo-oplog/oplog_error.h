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
#include "vilo-types/value_error.h"

namespace vilo::oplog {

class OplogError {
public:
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
        friend bool operator==(const HashMismatch&, const HashMismatch&) = default;
    };
    struct BadSignature {
        friend bool operator==(const BadSignature&, const BadSignature&) = default;
    };
    struct HlcDeviceMismatch {
        friend bool operator==(const HlcDeviceMismatch&, const HlcDeviceMismatch&) = default;
    };
    // The decoder's description of the fault.
    struct Encoding {
        std::string message;
        friend bool operator==(const Encoding&, const Encoding&) = default;
    };
    struct Sqlite {
        store::SqliteError error;
        friend bool operator==(const Sqlite&, const Sqlite&) = default;
    };
    struct Types {
        types::ValueError error;
        friend bool operator==(const Types&, const Types&) = default;
    };

    using Variant =
        std::variant<HashMismatch, BadSignature, HlcDeviceMismatch, Encoding, Sqlite, Types>;

    OplogError(HashMismatch v) : value_(v) {}
    OplogError(BadSignature v) : value_(v) {}
    OplogError(HlcDeviceMismatch v) : value_(v) {}
    OplogError(Encoding v) : value_(std::move(v)) {}
    // Implicit, so that VILO_TRY lifts database and value errors.
    OplogError(store::SqliteError e) : value_(Sqlite{std::move(e)}) {}
    OplogError(types::ValueError e) : value_(Types{std::move(e)}) {}

    static OplogError hash_mismatch() { return HashMismatch{}; }
    static OplogError bad_signature() { return BadSignature{}; }
    static OplogError hlc_device_mismatch() { return HlcDeviceMismatch{}; }
    static OplogError encoding(std::string message) { return Encoding{std::move(message)}; }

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

    // Display text: "envelope hash does not match its contents", "encoding: {}",
    // SQLite's own message, the value error's own text, ...
    std::string message() const;
    // Debug form: the variant name, with a payload in parentheses, e.g.
    // Encoding("truncated kind") or Types(InvalidId("15 bytes")).
    std::string debug() const;

    friend bool operator==(const OplogError&, const OplogError&) = default;

private:
    Variant value_;
};

// The variant's name as written in the debug form ("HashMismatch").
std::string_view kind_name(OplogError::Kind kind);

// Debug form of a database error: SqliteError { code: 19, message: "..." }.
std::string debug_string(const store::SqliteError& error);

}  // namespace vilo::oplog
