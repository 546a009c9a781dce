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
// includes only the record's header and calls the functions below. A record module of the
// payload records registers each record as well (VILO_ENCODING_REGISTER, registration.h).
#pragma once

#include <array>
#include <cstddef>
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
concept NamedEnum = std::is_enum_v<T> && requires(T e) {
    vilo_enum_names(e);
};

// The name an enum alternative is written under in JSON.
template <class T>
constexpr std::string_view json_name() {
    if constexpr (requires { T::vilo_json_name; }) {
        return T::vilo_json_name;
    } else {
        return T::vilo_record_name;
    }
}

// The compact binary form: the whole value, into a new buffer. Fails only on a value no PC
// could read back: text that is not valid UTF-8, or an enum value outside its declared names.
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

// The audit description of an operation of `kind` whose payload is a T written with schema
// `version`: the JSON tree of the payload read as read_payload reads it, or the kind-prefixed
// failure.
template <class T>
Result<nlohmann::ordered_json> describe_payload(std::string_view kind, std::uint16_t version,
                                                ByteView bytes);

class JsonSink;

// Writes the value's JSON (as to_json_text and to_json_value do) into any sink; a value that
// cannot be written is recorded in the sink, which reports it when finished.
template <class T>
void write_json(JsonSink& sink, const T& value);

// describe_payload into a sink: the payload read as read_payload reads it, written into `out`,
// or the kind-prefixed failure with nothing written.
template <class T>
Status describe_payload_to(JsonSink& out, std::string_view kind, std::uint16_t version,
                           ByteView bytes);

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

namespace upgrade_detail {

template <class T>
inline constexpr bool is_vector = false;
template <class E, class A>
inline constexpr bool is_vector<std::vector<E, A>> = true;

template <class T>
inline constexpr bool is_optional = false;
template <class E>
inline constexpr bool is_optional<std::optional<E>> = true;

template <class To, class From>
To upgrade_value(From&& from);

// The position of the field called `name` among T's fields, or their count when none is.
template <class T>
constexpr std::size_t field_index(std::string_view name) {
    constexpr auto fields = T::vilo_fields();
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t found = sizeof...(I);
        ((std::get<I>(fields).name == name ? (found = I) : found), ...);
        return found;
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
}

template <std::size_t I, class T, class Old>
void upgrade_field(T& out, Old& old) {
    constexpr auto from = std::get<I>(Old::vilo_fields());
    constexpr std::size_t at = field_index<T>(from.name);
    static_assert(at < std::tuple_size_v<decltype(T::vilo_fields())>,
                  "every field of an older layout must keep its name in the current one");
    constexpr auto to = std::get<at>(T::vilo_fields());
    using To = typename std::remove_cvref_t<decltype(to)>::Type;
    out.*(to.member) = upgrade_value<To>(std::move(old.*(from.member)));
}

}  // namespace upgrade_detail

// The current record T of a value read in an older layout Old: each field of Old moves to
// the field of T with the same name, wherever T declares it (a name T lacks fails to
// compile, so fields are never matched by position). A field whose type is an older record,
// or a vector or optional of one, upgrades the same way; any other change of type fails to
// compile. The fields T added keep their member defaults. Old must be an rvalue: the value
// is taken apart.
template <Record T, Record Old>
T upgrade_by_name(Old&& old) {
    constexpr std::size_t old_count = std::tuple_size_v<decltype(Old::vilo_fields())>;
    static_assert(old_count <= std::tuple_size_v<decltype(T::vilo_fields())>,
                  "the current layout must keep every field of the older one");
    T out{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (upgrade_detail::upgrade_field<I>(out, old), ...);
    }
    (std::make_index_sequence<old_count>{});
    return out;
}

template <class To, class From>
To upgrade_detail::upgrade_value(From&& from) {
    using F = std::remove_cvref_t<From>;
    if constexpr (std::is_same_v<To, F>) {
        return std::move(from);
    } else if constexpr (Record<To> && Record<F>) {
        return upgrade_by_name<To>(std::move(from));
    } else if constexpr (is_vector<To> && is_vector<F>) {
        To out;
        out.reserve(from.size());
        for (auto& element : from) {
            out.push_back(upgrade_value<typename To::value_type>(std::move(element)));
        }
        return out;
    } else if constexpr (is_optional<To> && is_optional<F>) {
        if (!from) {
            return To{};
        }
        return To{upgrade_value<typename To::value_type>(std::move(*from))};
    } else {
        static_assert(std::is_same_v<To, F>, "a field changed type with no upgrade between them");
    }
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
#define VILO_DETAIL_NAME_OF(x) \
    std::string_view {         \
#x                     \
    }
#define VILO_DETAIL_TEXT(x) \
    std::string_view {      \
        x                   \
    }

// Inside a struct: its fields, in declaration order (the order of every encoded form).
#define VILO_RECORD(Type, ...)                                                                 \
    using vilo_self = Type;                                                                    \
    static constexpr std::string_view vilo_record_name = #Type;                                \
    static constexpr auto vilo_fields() {                                                      \
        return std::tuple{VILO_DETAIL_FOR_EACH(VILO_DETAIL_FIELD __VA_OPT__(, ) __VA_ARGS__)}; \
    }                                                                                          \
    friend bool operator==(const Type&, const Type&) = default;

// As VILO_RECORD, for a record that is one alternative (a variant with named fields) of the
// std::variant `Enum`; reading messages then name it "struct variant Enum::Type".
#define VILO_VARIANT_RECORD(Enum, Type, ...)     \
    VILO_RECORD(Type __VA_OPT__(, ) __VA_ARGS__) \
    static constexpr std::string_view vilo_enum_name = #Enum;

// As VILO_RECORD, for a record whose every field defaults when its JSON leaves it out.
#define VILO_RECORD_DEFAULTS(Type, ...)          \
    VILO_RECORD(Type __VA_OPT__(, ) __VA_ARGS__) \
    static constexpr bool vilo_all_default = true;

// Inside a struct that is one alternative of a std::variant and carries one value (written in
// JSON as {"Type": value}).
#define VILO_VALUE_VARIANT(Type, member)                        \
    static constexpr std::string_view vilo_record_name = #Type; \
    static constexpr auto vilo_value_member = &Type::member;    \
    friend bool operator==(const Type&, const Type&) = default;

// Inside a variant alternative: the JSON name when it is not the type's name.
#define VILO_JSON_NAME(text) static constexpr std::string_view vilo_json_name = text;

// At namespace scope: the JSON names of an enum's variants, in index order (the enumerators
// must be 0, 1, 2, ... in that order).
#define VILO_ENUM_NAMES(Type, ...)                                              \
    [[maybe_unused]] constexpr auto vilo_enum_names(Type) {                     \
        return std::array{VILO_DETAIL_FOR_EACH(VILO_DETAIL_TEXT, __VA_ARGS__)}; \
    }

// At namespace scope: an enum class whose JSON names are its enumerators' names.
#define VILO_ENUM(Type, ...)                                                       \
    enum class Type : std::uint32_t { __VA_ARGS__ };                               \
    [[maybe_unused]] constexpr auto vilo_enum_names(Type) {                        \
        return std::array{VILO_DETAIL_FOR_EACH(VILO_DETAIL_NAME_OF, __VA_ARGS__)}; \
    }
