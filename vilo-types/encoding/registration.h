// Registering records: the one declaration that emits a record's encoding calls and enters
// the record, with its checks, in the record registry (registry.h).
//
// In the .cpp file of a record module, at global scope, one line per record:
//
//     VILO_ENCODING_REGISTER(records::SaleLine)
//     VILO_ENCODING_REGISTER(std::vector<records::HeldLine>)
//     VILO_ENCODING_REGISTER_VERSIONED(records::SaleCompleted, records::SaleCompletedV1,
//                                      records::upgrade_sale_completed)
//
// The first emits the record's calls (as VILO_ENCODING_INSTANTIATE does) and registers the
// record under its name as written. The second does the same for a record whose current
// layout replaced an older one, and for that older layout: both get the version-1 reading
// check, and the current layout's description reads version 1 as the older layout.
//
// The entries' calls are instantiated here, in the record's module, once; nothing else needs
// the codec templates to reach them. The registrations are objects of static storage that
// nothing references: an executable that iterates the registry must link the records'
// library whole (CMake's WHOLE_ARCHIVE link feature), or the linker drops them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-types/encoding/codec.h"
#include "vilo-types/encoding/registry.h"

namespace vilo::types::encoding::registration {

// Whether two different values of T can have the same JSON form: a three-state change (an
// optional of an optional) writes null both when it is unchanged and when it is cleared, and
// only the compact form tells them apart.
// clang-format off
template <class T>
struct JsonLossy : std::false_type {};
template <class T>
struct JsonLossy<std::optional<std::optional<T>>> : std::true_type {};
template <class T>
struct JsonLossy<std::optional<T>> : JsonLossy<T> {};
template <class T>
struct JsonLossy<std::vector<T>> : JsonLossy<T> {};
template <class A, class B>
struct JsonLossy<std::pair<A, B>>
    : std::bool_constant<JsonLossy<A>::value || JsonLossy<B>::value> {};
template <class... Ts>
struct JsonLossy<std::variant<Ts...>> : std::bool_constant<(JsonLossy<Ts>::value || ...)> {};
template <Record T>
struct JsonLossy<T>
    : std::bool_constant<[]<std::size_t... I>(std::index_sequence<I...>) {
          using Fields = decltype(T::vilo_fields());
          return (false || ... ||
                  JsonLossy<typename std::tuple_element_t<I, Fields>::Type>::value);
      }(std::make_index_sequence<std::tuple_size_v<decltype(T::vilo_fields())>>{})> {};
// clang-format on

inline std::unexpected<EncodingError> broken(std::string_view invariant) {
    return encoding_failure(std::string(invariant));
}

// A value that was read writes in every form, and every form reads back the same value (for
// a value whose JSON form is lossy, a value with the same JSON text); the compact bytes of
// equal values are equal. The error names the first invariant broken.
template <class T>
Status check_value(const T& value) {
    const auto bytes = encode_payload(value);
    if (!bytes)
        return broken("a decoded value does not encode");
    const auto again = decode_payload_exact<T>(*bytes);
    if (!again || !(*again == value))
        return broken("compact round trip");
    const auto bytes_again = encode_payload(*again);
    if (!bytes_again || *bytes_again != *bytes)
        return broken("compact bytes not stable");

    const auto text = to_json_text(value);
    if (!text)
        return broken("a decoded value does not write as JSON text");
    const auto from_text = from_json_text<T>(*text);
    if (!from_text)
        return broken("JSON text round trip");
    if constexpr (JsonLossy<T>::value) {
        if (to_json_text(*from_text) != text)
            return broken("JSON text round trip");
    } else if (!(*from_text == value)) {
        return broken("JSON text round trip");
    }

    const auto tree = to_json_value(value);
    if (!tree)
        return broken("a decoded value does not write as a JSON tree");
    if (tree->dump() != *text)
        return broken("JSON text differs from the tree");
    const auto from_tree = from_json_value<T>(*tree);
    if (!from_tree || !(*from_tree == *from_text))
        return broken("JSON tree round trip");
    return {};
}

template <class T>
Result<Bytes> encode(std::string_view json_text) {
    return encode_payload(VILO_TRY(from_json_text<T>(json_text)));
}

template <class T>
Result<std::string> decode(ByteView bytes) {
    return to_json_text(VILO_TRY(decode_payload<T>(bytes)));
}

template <class T>
Result<nlohmann::ordered_json> tree_of(ByteView bytes) {
    return to_json_value(VILO_TRY(decode_payload<T>(bytes)));
}

template <class T>
Result<Bytes> bytes_of_tree(const nlohmann::ordered_json& tree) {
    return encode_payload(VILO_TRY(from_json_value<T>(tree)));
}

template <class T>
CheckResult check_compact(ByteView bytes) {
    const auto value = decode_payload<T>(bytes);
    if (!value)
        return Checked::unreadable;
    VILO_TRY(check_value(*value));
    return Checked::passed;
}

template <class T>
CheckResult check_json_text(std::string_view text) {
    const auto value = from_json_text<T>(text);
    if (value)
        VILO_TRY(check_value(*value));
    // The tree parser runs the same text reader with the same depth limit and refuses
    // trailing text as well; it is only stricter, so a text it refuses (a repeated key, or an
    // unreadable number in a member the record does not know) can still read as a record.
    if (const auto tree = parse_json_value(text)) {
        const auto from_tree = from_json_value<T>(*tree);
        if (value.has_value() != from_tree.has_value()) {
            return broken(value ? "tree reading refuses what text reading accepts"
                                : "tree reading accepts what text reading refuses");
        }
        if (value && !(*from_tree == *value)) {
            return broken("tree reading disagrees with text reading");
        }
    }
    return value ? Checked::passed : Checked::unreadable;
}

inline constexpr std::string_view kCheckedKind = "registry.check";

template <class T, class V1, T (*Upgrade)(V1)>
CheckResult check_version_1(ByteView bytes) {
    const auto read = read_payload_v2<T, V1>(kCheckedKind, 1, bytes, Upgrade);
    if (auto old = decode_payload_exact<V1>(bytes)) {
        if (!read)
            return broken("an exact v1 payload is refused");
        if (!(*read == Upgrade(std::move(*old)))) {
            return broken("a v1 payload does not read as its upgrade");
        }
    } else {
        const auto current = decode_payload_exact<T>(bytes);
        if (current.has_value() != read.has_value() || (current && !(*current == *read))) {
            return broken("a v1 payload in the current layout reads differently");
        }
    }
    if (!read)
        return Checked::unreadable;
    VILO_TRY(check_value(*read));
    return Checked::passed;
}

template <class T, class V1, T (*Upgrade)(V1)>
Result<nlohmann::ordered_json> describe_versioned(std::string_view kind, std::uint16_t version,
                                                  ByteView bytes) {
    return describe_payload_v2<T, V1>(kind, version, bytes, Upgrade);
}

template <class T>
RegisteredRecord entry(std::string_view name) {
    RegisteredRecord record;
    record.name = name;
    record.type = &typeid(T);
    record.encode = &encode<T>;
    record.decode = &decode<T>;
    record.to_json_value = &tree_of<T>;
    record.from_json_value = &bytes_of_tree<T>;
    record.describe = &describe_payload<T>;
    record.check_compact = &check_compact<T>;
    record.check_json_text = &check_json_text<T>;
    return record;
}

// The current layout T of a record whose version 1 was V1.
template <class T, class V1, T (*Upgrade)(V1)>
RegisteredRecord current_entry(std::string_view name) {
    RegisteredRecord record = entry<T>(name);
    record.describe = &describe_versioned<T, V1, Upgrade>;
    record.check_version_1 = &check_version_1<T, V1, Upgrade>;
    return record;
}

// The older layout V1 of T: read as itself, and checked by T's version-1 reading.
template <class T, class V1, T (*Upgrade)(V1)>
RegisteredRecord older_entry(std::string_view name) {
    RegisteredRecord record = entry<V1>(name);
    record.check_version_1 = &check_version_1<T, V1, Upgrade>;
    return record;
}

struct Registrar {
    explicit Registrar(const RegisteredRecord& record) { register_record(record); }
};

}  // namespace vilo::types::encoding::registration

#define VILO_DETAIL_CONCAT2(a, b) a##b
#define VILO_DETAIL_CONCAT(a, b) VILO_DETAIL_CONCAT2(a, b)
#define VILO_DETAIL_REGISTER(entry)                                            \
    namespace {                                                                \
    const ::vilo::types::encoding::registration::Registrar VILO_DETAIL_CONCAT( \
        vilo_registered_record_, __COUNTER__){entry};                          \
    }

// At global scope in the record module's .cpp file: emits the record calls for one type and
// registers it under its name as written.
#define VILO_ENCODING_REGISTER(...)        \
    VILO_ENCODING_INSTANTIATE(__VA_ARGS__) \
    VILO_DETAIL_REGISTER((::vilo::types::encoding::registration::entry<__VA_ARGS__>(#__VA_ARGS__)))

// The same for a record whose current layout `Type` replaced the version-1 layout `V1`, which
// `upgrade` (a function from V1 to Type) carries over; registers both layouts.
#define VILO_ENCODING_REGISTER_VERSIONED(Type, V1, upgrade)                                \
    VILO_ENCODING_INSTANTIATE(Type)                                                        \
    VILO_ENCODING_INSTANTIATE(V1)                                                          \
    VILO_DETAIL_REGISTER(                                                                  \
        (::vilo::types::encoding::registration::current_entry<Type, V1, &upgrade>(#Type))) \
    VILO_DETAIL_REGISTER(                                                                  \
        (::vilo::types::encoding::registration::older_entry<Type, V1, &upgrade>(#V1)))
