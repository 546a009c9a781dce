// Declaring records, enums and variants once, and the calls that encode and decode them.
//
// A record lists its fields once, inside its own definition; its compact binary form, JSON
// text, JSON tree and audit description all follow from that list, so they cannot drift apart:
//
//     struct SessionSignedIn {
//         Id user_id;
//         DeviceId device_id;
//         std::string method;
//         VILO_RECORD(SessionSignedIn, user_id, device_id, method)
//     };
//
//     VILO_ENUM(ResetRule, Never, Yearly, Monthly)        // enum class + its JSON names
//     VILO_ENUM_NAMES(Channel, "email", "sms")            // names for an enum declared by hand
//
// An enum whose variants carry data is a std::variant of declared alternatives: a record
// (VILO_VARIANT_RECORD: a variant with named fields; with no fields, a variant without data)
// or a value wrapper (VILO_VALUE_VARIANT). An alternative's JSON name is its type name, or
// the text given by VILO_JSON_NAME. VILO_RECORD_DEFAULTS marks a record whose every field
// takes its default when JSON leaves it out; an optional field missing from JSON is always
// absent.
//
// Field types: bool, std::uint8_t (one raw byte), std::uint16_t/uint32_t/uint64_t (varints),
// std::int64_t (zigzag), std::string (UTF-8 text), std::vector<std::uint8_t> (byte string),
// std::array<std::uint8_t, N> (fixed bytes), std::optional<T> (nested for a three-state
// change), std::vector<T>, std::pair<A, B>, the value types (Id, DeviceId, Money, Qty, Rate,
// Hlc, CalendarDate), declared enums, variants and records.
//
// This header stays light (no JSON library). The definitions live in
// "vilo-types/encoding/codec.h": the .cpp file of each record module includes it and
// instantiates the calls with VILO_ENCODING_INSTANTIATE(Type) at global scope; other code
// includes only the record's header and calls the functions below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-types/encoding/error.h"

namespace vilo::types::encoding {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// One declared field: its JSON name and the member it reads and writes.
template <class C, class M>
struct Field {
    using Owner = C;
    using Type = M;
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr Field<C, M> field(std::string_view name, M C::*member) {
    return Field<C, M>{name, member};
}

template <class T>
concept Record = requires {
    T::vilo_fields();
    { T::vilo_record_name } -> std::convertible_to<std::string_view>;
};

template <class T>
concept ValueVariant = requires {
    T::vilo_value_member;
    { T::vilo_record_name } -> std::convertible_to<std::string_view>;
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) { vilo_enum_names(e); };

// The name an enum alternative is written under in JSON.
template <class T>
constexpr std::string_view json_name() {
    if constexpr (requires { T::vilo_json_name; }) {
        return T::vilo_json_name;
    } else {
        return T::vilo_record_name;
    }
}

// The compact binary form: the whole value, into a new buffer. Fails only on text that is
// not valid UTF-8, which no PC could read back.
template <class T>
Result<Bytes> encode_payload(const T& value);

// Reads one value from the start of the bytes; bytes after it are ignored.
template <class T>
Result<T> decode_payload(ByteView bytes);

// As decode_payload, but the value must use every byte.
template <class T>
Result<T> decode_payload_exact(ByteView bytes);

// The JSON tree (every field, in declaration order; absent optionals as null).
template <class T>
Result<nlohmann::ordered_json> to_json_value(const T& value);

// The compact JSON text (no spaces, no line breaks), the same as the tree's.
template <class T>
Result<std::string> to_json_text(const T& value);

template <class T>
Result<T> from_json_value(const nlohmann::ordered_json& tree);

// Reads straight from the text: at most 128 nesting levels, only white space after the
// value; failures end with " at line L column C".
template <class T>
Result<T> from_json_text(std::string_view text);

// Parses any JSON text into a tree under the same rules as from_json_text (depth, strict
// UTF-8, repeated keys refused), for the columns that are read through a tree.
Result<nlohmann::ordered_json> parse_json_value(std::string_view text);

inline EncodingError no_reader_error(std::string_view kind, std::uint16_t version) {
    return EncodingError{std::string(kind) + ": no reader for v" + std::to_string(version)};
}

// The payload of an operation of `kind` written with schema `version`, for a kind whose
// current layout is its first: version 0 has no reader; any other version reads the
// current layout.
template <class T>
Result<T> read_payload(std::string_view kind, std::uint16_t version, ByteView bytes) {
    if (version == 0) {
        return std::unexpected(no_reader_error(kind, version));
    }
    auto value = decode_payload<T>(bytes);
    if (!value) {
        return encoding_failure(std::string(kind) + ": " + value.error().message);
    }
    return value;
}

// The same for a kind whose current layout T is version 2 and whose version-1 layout is V1:
// a version-1 payload is read as V1 (then turned into T by `upgrade`), else as T, each only
// when the reading uses every byte.
template <class T, class V1, class Upgrade>
Result<T> read_payload_v2(std::string_view kind, std::uint16_t version, ByteView bytes,
                          Upgrade&& upgrade) {
    if (version == 0) {
        return std::unexpected(no_reader_error(kind, version));
    }
    if (version >= 2) {
        return read_payload<T>(kind, version, bytes);
    }
    if (auto old = decode_payload_exact<V1>(bytes)) {
        return T(std::forward<Upgrade>(upgrade)(std::move(*old)));
    }
    if (auto current = decode_payload_exact<T>(bytes)) {
        return current;
    }
    return encoding_failure(std::string(kind) + ": a v1 payload that doesn't read");
}

}  // namespace vilo::types::encoding

// ---- Declaration macros ---------------------------------------------------------------------

#define VILO_DETAIL_PARENS ()
#define VILO_DETAIL_EXPAND(...) \
    VILO_DETAIL_EXPAND3(VILO_DETAIL_EXPAND3(VILO_DETAIL_EXPAND3(VILO_DETAIL_EXPAND3(__VA_ARGS__))))
#define VILO_DETAIL_EXPAND3(...) \
    VILO_DETAIL_EXPAND2(VILO_DETAIL_EXPAND2(VILO_DETAIL_EXPAND2(VILO_DETAIL_EXPAND2(__VA_ARGS__))))
#define VILO_DETAIL_EXPAND2(...) \
    VILO_DETAIL_EXPAND1(VILO_DETAIL_EXPAND1(VILO_DETAIL_EXPAND1(VILO_DETAIL_EXPAND1(__VA_ARGS__))))
#define VILO_DETAIL_EXPAND1(...) __VA_ARGS__
// m(a1), m(a2), ... separated by commas; up to 256 arguments.
#define VILO_DETAIL_FOR_EACH(m, ...) \
    __VA_OPT__(VILO_DETAIL_EXPAND(VILO_DETAIL_FOR_EACH_HELPER(m, __VA_ARGS__)))
#define VILO_DETAIL_FOR_EACH_HELPER(m, a, ...) \
    m(a) __VA_OPT__(, VILO_DETAIL_FOR_EACH_AGAIN VILO_DETAIL_PARENS(m, __VA_ARGS__))
#define VILO_DETAIL_FOR_EACH_AGAIN() VILO_DETAIL_FOR_EACH_HELPER

#define VILO_DETAIL_FIELD(f) ::vilo::types::encoding::field(#f, &vilo_self::f)
#define VILO_DETAIL_NAME_OF(x) std::string_view{#x}
#define VILO_DETAIL_TEXT(x) std::string_view{x}

// Inside a struct: its fields, in declaration order (the order of every encoded form).
#define VILO_RECORD(Type, ...)                                                            \
    using vilo_self = Type;                                                               \
    static constexpr std::string_view vilo_record_name = #Type;                          \
    static constexpr auto vilo_fields() {                                                 \
        return std::tuple{VILO_DETAIL_FOR_EACH(VILO_DETAIL_FIELD __VA_OPT__(, ) __VA_ARGS__)}; \
    }                                                                                     \
    friend bool operator==(const Type&, const Type&) = default;

// As VILO_RECORD, for a record that is one alternative (a variant with named fields) of the
// std::variant `Enum`; reading messages then name it "struct variant Enum::Type".
#define VILO_VARIANT_RECORD(Enum, Type, ...)                       \
    VILO_RECORD(Type __VA_OPT__(, ) __VA_ARGS__)                   \
    static constexpr std::string_view vilo_enum_name = #Enum;

// As VILO_RECORD, for a record whose every field defaults when its JSON leaves it out.
#define VILO_RECORD_DEFAULTS(Type, ...)            \
    VILO_RECORD(Type __VA_OPT__(, ) __VA_ARGS__)   \
    static constexpr bool vilo_all_default = true;

// Inside a struct that is one alternative of a std::variant and carries one value (written in
// JSON as {"Type": value}).
#define VILO_VALUE_VARIANT(Type, member)                           \
    static constexpr std::string_view vilo_record_name = #Type;    \
    static constexpr auto vilo_value_member = &Type::member;       \
    friend bool operator==(const Type&, const Type&) = default;

// Inside a variant alternative: the JSON name when it is not the type's name.
#define VILO_JSON_NAME(text) static constexpr std::string_view vilo_json_name = text;

// At namespace scope: the JSON names of an enum's variants, in index order (the enumerators
// must be 0, 1, 2, ... in that order).
#define VILO_ENUM_NAMES(Type, ...)                                                \
    [[maybe_unused]] constexpr auto vilo_enum_names(Type) {                        \
        return std::array{VILO_DETAIL_FOR_EACH(VILO_DETAIL_TEXT, __VA_ARGS__)};   \
    }

// At namespace scope: an enum class whose JSON names are its enumerators' names.
#define VILO_ENUM(Type, ...)                                                          \
    enum class Type : std::uint32_t { __VA_ARGS__ };                                  \
    [[maybe_unused]] constexpr auto vilo_enum_names(Type) {                            \
        return std::array{VILO_DETAIL_FOR_EACH(VILO_DETAIL_NAME_OF, __VA_ARGS__)};    \
    }
