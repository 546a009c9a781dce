// How each kind of value is written and read in every form, and the record calls built on it.
//
// Codec<T> gives, for one C++ type, its compact binary form (write/read) and its JSON form
// (write_json/read_json over a sink or source), plus min_size, the fewest bytes its compact
// form can take, which bounds every count read from the input before memory is reserved.
// Records, enums and variants get theirs from their one declaration (record.h); the value
// types of this library (Id, DeviceId, Money, Qty, Rate, Hlc, CalendarDate) have theirs here.
//
// Include this header only in the .cpp file of a record module, and instantiate each
// record's calls there with VILO_ENCODING_INSTANTIATE(Type) at global scope.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-types/calendar_date.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/compact.h"
#include "vilo-types/encoding/json_io.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"
#include "vilo-types/scaled_int.h"
#include "vilo-types/try.h"

namespace vilo::types::encoding {

// Chosen only when no form below fits the type.
template <class T>
struct Codec {
    static_assert(sizeof(T) == 0,
                  "no encoding for this type: declare it with VILO_RECORD, VILO_ENUM, "
                  "VILO_ENUM_NAMES or VILO_VALUE_VARIANT, or use a supported field type");
};

namespace detail {

// Shared, non-template parts of the readers (codec.cpp).
Status read_json_unsigned(JsonSource& src, std::uint64_t max, std::string_view name,
                          std::uint64_t& out);
Status read_json_i64(JsonSource& src, std::int64_t& out);
Status read_json_bool(JsonSource& src, bool& out);
Status read_json_text(JsonSource& src, std::string& out);
Status begin_json_sequence(JsonSource& src);
EncodingError wrong_length(JsonSource& src, std::size_t found, std::string_view expected);
EncodingError index_out_of_range(std::uint64_t index, std::size_t count);

// An enum value in JSON: its name as a string, or an object of one member named by it.
struct VariantTag {
    std::size_t index;
    bool in_object;  // the variant's value follows, then end_variant_object
};
Result<VariantTag> read_variant_tag(JsonSource& src, std::span<const std::string_view> names);
Status end_variant_object(JsonSource& src);
Status read_unit_value(JsonSource& src);  // null: the value of a variant without data

std::size_t find_name(std::span<const std::string_view> names, std::string_view name);

template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Type = M;
};

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

}  // namespace detail

// ---- Scalars ---------------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, bool v) { w.put_u8(v ? 1 : 0); }
    static Status read(Reader& r, bool& v) {
        auto byte = VILO_TRY(r.u8());
        if (byte > 1)
            return encoding_failure("invalid bool byte " + std::to_string(byte));
        v = byte == 1;
        return {};
    }
    static void write_json(JsonSink& s, bool v) { s.bool_value(v); }
    static Status read_json(JsonSource& src, bool& v) { return detail::read_json_bool(src, v); }
};

template <>
struct Codec<std::uint8_t> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, std::uint8_t v) { w.put_u8(v); }
    static Status read(Reader& r, std::uint8_t& v) {
        auto byte = VILO_TRY(r.u8());
        v = byte;
        return {};
    }
    static void write_json(JsonSink& s, std::uint8_t v) { s.u64_value(v); }
    static Status read_json(JsonSource& src, std::uint8_t& v) {
        std::uint64_t wide = 0;
        VILO_TRY(detail::read_json_unsigned(src, 0xFF, "u8", wide));
        v = static_cast<std::uint8_t>(wide);
        return {};
    }
};

namespace detail {
template <class U, const VarintLimit& Limit>
struct UnsignedCodec {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, U v) { w.put_varint(v); }
    static Status read(Reader& r, U& v) {
        auto wide = VILO_TRY(r.varint(Limit));
        v = static_cast<U>(wide);
        return {};
    }
    static void write_json(JsonSink& s, U v) { s.u64_value(v); }
    static Status read_json(JsonSource& src, U& v) {
        std::uint64_t wide = 0;
        auto st = read_json_unsigned(src, std::numeric_limits<U>::max(), Limit.name, wide);
        if (!st)
            return st;
        v = static_cast<U>(wide);
        return {};
    }
};
}  // namespace detail

template <>
struct Codec<std::uint16_t> : detail::UnsignedCodec<std::uint16_t, kVarintU16> {};
template <>
struct Codec<std::uint32_t> : detail::UnsignedCodec<std::uint32_t, kVarintU32> {};
template <>
struct Codec<std::uint64_t> : detail::UnsignedCodec<std::uint64_t, kVarintU64> {};

template <>
struct Codec<std::int64_t> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, std::int64_t v) { w.put_varint(zigzag_encode(v)); }
    static Status read(Reader& r, std::int64_t& v) {
        auto wide = VILO_TRY(r.varint(kVarintU64));
        v = zigzag_decode(wide);
        return {};
    }
    static void write_json(JsonSink& s, std::int64_t v) { s.i64_value(v); }
    static Status read_json(JsonSource& src, std::int64_t& v) {
        return detail::read_json_i64(src, v);
    }
};

template <>
struct Codec<std::string> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, const std::string& v) { w.put_text(v); }
    static Status read(Reader& r, std::string& v) {
        auto len = VILO_TRY(r.length());
        auto bytes = VILO_TRY(r.take(len));
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!is_valid_utf8(text))
            return encoding_failure("text is not valid UTF-8");
        v.assign(text);
        return {};
    }
    static void write_json(JsonSink& s, const std::string& v) { s.string_value(v); }
    static Status read_json(JsonSource& src, std::string& v) {
        return detail::read_json_text(src, v);
    }
};

// ---- Containers ------------------------------------------------------------------------------

template <class T>
struct Codec<std::optional<T>> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, const std::optional<T>& v) {
        if (!v) {
            w.put_u8(0);
            return;
        }
        w.put_u8(1);
        Codec<T>::write(w, *v);
    }
    static Status read(Reader& r, std::optional<T>& v) {
        auto tag = VILO_TRY(r.u8());
        if (tag == 0) {
            v.reset();
            return {};
        }
        if (tag != 1)
            return encoding_failure("invalid option tag " + std::to_string(tag));
        return Codec<T>::read(r, v.emplace());
    }
    static void write_json(JsonSink& s, const std::optional<T>& v) {
        if (v) {
            Codec<T>::write_json(s, *v);
        } else {
            s.null_value();
        }
    }
    static Status read_json(JsonSource& src, std::optional<T>& v) {
        auto kind = VILO_TRY(src.peek());
        if (kind == JsonKind::Null) {
            v.reset();
            return src.read_null();
        }
        return Codec<T>::read_json(src, v.emplace());
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr std::size_t min_size = 1;
    static_assert(Codec<T>::min_size > 0, "a list element must take at least one byte");

    static void write(Writer& w, const std::vector<T>& v) {
        w.put_varint(v.size());
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            w.put_bytes(v);
        } else {
            for (const T& e : v)
                Codec<T>::write(w, e);
        }
    }
    static Status read(Reader& r, std::vector<T>& v) {
        auto count = VILO_TRY(r.varint(kVarintU64));
        // Refused before any memory is reserved: the elements could not fit in the input.
        if (count > r.remaining() / Codec<T>::min_size) {
            return encoding_failure("a list of " + std::to_string(count) +
                                    " elements cannot fit in the " + std::to_string(r.remaining()) +
                                    " remaining bytes");
        }
        v.clear();
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            auto bytes = VILO_TRY(r.take(static_cast<std::size_t>(count)));
            v.assign(bytes.begin(), bytes.end());
        } else {
            v.reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i) {
                VILO_TRY(Codec<T>::read(r, v.emplace_back()));
            }
        }
        return {};
    }
    static void write_json(JsonSink& s, const std::vector<T>& v) {
        s.begin_array();
        for (const T& e : v)
            Codec<T>::write_json(s, e);
        s.end_array();
    }
    static Status read_json(JsonSource& src, std::vector<T>& v) {
        v.clear();
        VILO_TRY(detail::begin_json_sequence(src));
        for (;;) {
            auto more = VILO_TRY(src.next_element());
            if (!more)
                return {};
            VILO_TRY(Codec<T>::read_json(src, v.emplace_back()));
        }
    }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr std::size_t min_size = N * Codec<T>::min_size;

    static void write(Writer& w, const std::array<T, N>& v) {
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            w.put_bytes(v);
        } else {
            for (const T& e : v)
                Codec<T>::write(w, e);
        }
    }
    static Status read(Reader& r, std::array<T, N>& v) {
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            auto bytes = VILO_TRY(r.take(N));
            std::memcpy(v.data(), bytes.data(), N);
        } else {
            for (T& e : v) {
                VILO_TRY(Codec<T>::read(r, e));
            }
        }
        return {};
    }
    static void write_json(JsonSink& s, const std::array<T, N>& v) {
        s.begin_array();
        for (const T& e : v)
            Codec<T>::write_json(s, e);
        s.end_array();
    }
    static Status read_json(JsonSource& src, std::array<T, N>& v) {
        const std::string expected = "an array of length " + std::to_string(N);
        VILO_TRY(detail::begin_json_sequence(src));
        std::size_t i = 0;
        for (;; ++i) {
            auto more = VILO_TRY(src.next_element());
            if (!more)
                break;
            if (i >= N)
                return std::unexpected(detail::wrong_length(src, i + 1, expected));
            VILO_TRY(Codec<T>::read_json(src, v[i]));
        }
        if (i != N)
            return std::unexpected(detail::wrong_length(src, i, expected));
        return {};
    }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static constexpr std::size_t min_size = Codec<A>::min_size + Codec<B>::min_size;

    static void write(Writer& w, const std::pair<A, B>& v) {
        Codec<A>::write(w, v.first);
        Codec<B>::write(w, v.second);
    }
    static Status read(Reader& r, std::pair<A, B>& v) {
        VILO_TRY(Codec<A>::read(r, v.first));
        return Codec<B>::read(r, v.second);
    }
    static void write_json(JsonSink& s, const std::pair<A, B>& v) {
        s.begin_array();
        Codec<A>::write_json(s, v.first);
        Codec<B>::write_json(s, v.second);
        s.end_array();
    }
    static Status read_json(JsonSource& src, std::pair<A, B>& v) {
        static constexpr std::string_view expected = "a tuple of size 2";
        VILO_TRY(detail::begin_json_sequence(src));
        std::size_t found = 0;
        for (;; ++found) {
            auto more = VILO_TRY(src.next_element());
            if (!more)
                break;
            Status st;
            if (found == 0) {
                st = Codec<A>::read_json(src, v.first);
            } else if (found == 1) {
                st = Codec<B>::read_json(src, v.second);
            } else {
                return std::unexpected(detail::wrong_length(src, found + 1, expected));
            }
            if (!st)
                return st;
        }
        if (found != 2)
            return std::unexpected(detail::wrong_length(src, found, expected));
        return {};
    }
};

// ---- Records ---------------------------------------------------------------------------------

namespace detail {
template <class T>
using FieldsOf = decltype(T::vilo_fields());
template <class T, std::size_t I>
using FieldTypeOf = typename std::tuple_element_t<I, FieldsOf<T>>::Type;

template <class T, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> field_names(std::index_sequence<I...>) {
    constexpr auto fields = T::vilo_fields();
    return {std::get<I>(fields).name...};
}

template <class T, std::size_t... I>
constexpr std::size_t fields_min_size(std::index_sequence<I...>) {
    return (std::size_t{0} + ... + Codec<FieldTypeOf<T, I>>::min_size);
}

template <class T>
constexpr bool all_fields_default() {
    if constexpr (requires { T::vilo_all_default; }) {
        return T::vilo_all_default;
    } else {
        return false;
    }
}
}  // namespace detail

template <Record T>
struct Codec<T> {
    static constexpr auto fields = T::vilo_fields();
    static constexpr std::size_t N = std::tuple_size_v<detail::FieldsOf<T>>;
    template <std::size_t I>
    using FieldType = detail::FieldTypeOf<T, I>;

    static constexpr bool all_default = detail::all_fields_default<T>();
    static constexpr std::array<std::string_view, N> names =
        detail::field_names<T>(std::make_index_sequence<N>{});
    static constexpr std::size_t min_size =
        detail::fields_min_size<T>(std::make_index_sequence<N>{});

    static void write(Writer& w, const T& v) {
        std::apply(
            [&](const auto&... f) {
                (Codec<typename std::remove_cvref_t<decltype(f)>::Type>::write(w, v.*(f.member)),
                 ...);
            },
            fields);
    }

    static Status read(Reader& r, T& v) { return read_all(r, v, std::make_index_sequence<N>{}); }

    static void write_json(JsonSink& s, const T& v) {
        s.begin_object();
        std::apply(
            [&](const auto&... f) {
                ((s.key(f.name), Codec<typename std::remove_cvref_t<decltype(f)>::Type>::write_json(
                                     s, v.*(f.member))),
                 ...);
            },
            fields);
        s.end_object();
    }

    static Status read_json(JsonSource& src, T& v) {
        auto kind = VILO_TRY(src.peek());
        if (kind == JsonKind::Object)
            return read_object(src, v);
        if (kind == JsonKind::Array)
            return read_array(src, v);
        return std::unexpected(src.invalid_type(description()));
    }

  private:
    template <std::size_t... I>
    static Status read_all(Reader& r, T& v, std::index_sequence<I...>) {
        Status st;
        (void)((st = Codec<FieldType<I>>::read(r, v.*(std::get<I>(fields).member))).has_value() &&
               ...);
        return st;
    }

    template <std::size_t... I>
    static Status read_field_json(std::size_t index, JsonSource& src, T& v,
                                  std::index_sequence<I...>) {
        Status st;
        (void)((index == I
                    ? (st = Codec<FieldType<I>>::read_json(src, v.*(std::get<I>(fields).member)),
                       true)
                    : false) ||
               ...);
        return st;
    }

    template <std::size_t... I>
    static Status fill_missing(const std::array<bool, N>& seen, JsonSource& src, T& v,
                               std::index_sequence<I...>) {
        Status st;
        (void)((seen[I] ? true : (st = missing<I>(src, v)).has_value()) && ...);
        return st;
    }

    template <std::size_t I>
    static Status missing(JsonSource& src, T& v) {
        if constexpr (detail::is_optional<FieldType<I>>) {
            (v.*(std::get<I>(fields).member)).reset();
            return {};
        } else if constexpr (all_default) {
            (void)v;
            return {};
        } else {
            (void)v;
            return std::unexpected(
                src.error("missing field `" + std::string(std::get<I>(fields).name) + "`"));
        }
    }

    static Status read_object(JsonSource& src, T& v) {
        VILO_TRY(src.begin_object());
        std::array<bool, N> seen{};
        std::string key;
        for (;;) {
            auto more = VILO_TRY(src.next_key(key));
            if (!more)
                break;
            const std::size_t index = detail::find_name(names, key);
            if (index == N) {
                VILO_TRY(src.skip_value());
                continue;
            }
            if (seen[index]) {
                return std::unexpected(src.error("duplicate field `" + key + "`"));
            }
            seen[index] = true;
            VILO_TRY(read_field_json(index, src, v, std::make_index_sequence<N>{}));
        }
        return fill_missing(seen, src, v, std::make_index_sequence<N>{});
    }

    static std::string description() {
        if constexpr (requires { T::vilo_enum_name; }) {
            return "struct variant " + std::string(T::vilo_enum_name) +
                   "::" + std::string(T::vilo_record_name);
        } else {
            return "struct " + std::string(T::vilo_record_name);
        }
    }

    static std::string shape() {
        return description() + " with " + std::to_string(N) + " elements";
    }

    static Status read_array(JsonSource& src, T& v) {
        VILO_TRY(src.begin_array());
        for (std::size_t i = 0;; ++i) {
            auto more = VILO_TRY(src.next_element());
            if (!more) {
                if (i < N && !all_default) {
                    return std::unexpected(detail::wrong_length(src, i, shape()));
                }
                return {};
            }
            if (i >= N) {
                return std::unexpected(
                    detail::wrong_length(src, i + 1, "fewer elements in array: " + shape()));
            }
            VILO_TRY(read_field_json(i, src, v, std::make_index_sequence<N>{}));
        }
    }
};

// An enum alternative that carries one value: its form is the value's.
template <ValueVariant T>
struct Codec<T> {
    using M = typename detail::MemberOf<std::remove_cv_t<decltype(T::vilo_value_member)>>::Type;
    static constexpr std::size_t min_size = Codec<M>::min_size;
    static void write(Writer& w, const T& v) { Codec<M>::write(w, v.*T::vilo_value_member); }
    static Status read(Reader& r, T& v) { return Codec<M>::read(r, v.*T::vilo_value_member); }
    static void write_json(JsonSink& s, const T& v) {
        Codec<M>::write_json(s, v.*T::vilo_value_member);
    }
    static Status read_json(JsonSource& src, T& v) {
        return Codec<M>::read_json(src, v.*T::vilo_value_member);
    }
};

// ---- Enums -----------------------------------------------------------------------------------

template <NamedEnum E>
struct Codec<E> {
    static constexpr auto names = vilo_enum_names(E{});
    static constexpr std::size_t N = names.size();
    static constexpr std::size_t min_size = 1;

    static std::uint64_t index_of(E v) {
        return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<E>>(v));
    }

    static void write(Writer& w, E v) {
        const auto index = index_of(v);
        if (index >= N)
            w.fail(detail::index_out_of_range(index, N).message);
        w.put_varint(index);
    }
    static Status read(Reader& r, E& v) {
        auto index = VILO_TRY(r.varint(kVarintU32));
        if (index >= N)
            return std::unexpected(detail::index_out_of_range(index, N));
        v = static_cast<E>(index);
        return {};
    }
    static void write_json(JsonSink& s, E v) {
        const auto index = index_of(v);
        if (index >= N) {
            s.fail(detail::index_out_of_range(index, N).message);
            s.null_value();
            return;
        }
        s.string_value(names[index]);
    }
    static Status read_json(JsonSource& src, E& v) {
        auto tag = VILO_TRY(detail::read_variant_tag(src, names));
        v = static_cast<E>(tag.index);
        if (!tag.in_object)
            return {};
        VILO_TRY(detail::read_unit_value(src));
        return detail::end_variant_object(src);
    }
};

// An enum whose variants carry data: each alternative is a record (no fields: a variant
// without data) or a value variant.
template <class... Ts>
struct Codec<std::variant<Ts...>> {
    using V = std::variant<Ts...>;
    static constexpr std::size_t N = sizeof...(Ts);
    static constexpr std::array<std::string_view, N> names{json_name<Ts>()...};
    static constexpr std::size_t min_size = 1;

    template <class A>
    static constexpr bool is_unit() {
        if constexpr (Record<A>) {
            return std::tuple_size_v<std::remove_cv_t<decltype(A::vilo_fields())>> == 0;
        } else {
            static_assert(ValueVariant<A>,
                          "a variant alternative is a record or a VILO_VALUE_VARIANT");
            return false;
        }
    }

    static void write(Writer& w, const V& v) {
        w.put_varint(v.index());
        std::visit(
            [&](const auto& alt) { Codec<std::remove_cvref_t<decltype(alt)>>::write(w, alt); }, v);
    }

    static Status read(Reader& r, V& v) {
        auto index = VILO_TRY(r.varint(kVarintU32));
        if (index >= N)
            return std::unexpected(detail::index_out_of_range(index, N));
        return read_alt(static_cast<std::size_t>(index), r, v, std::index_sequence_for<Ts...>{});
    }

    static void write_json(JsonSink& s, const V& v) {
        std::visit(
            [&](const auto& alt) {
                using A = std::remove_cvref_t<decltype(alt)>;
                if constexpr (is_unit<A>()) {
                    s.string_value(json_name<A>());
                } else {
                    s.begin_object();
                    s.key(json_name<A>());
                    Codec<A>::write_json(s, alt);
                    s.end_object();
                }
            },
            v);
    }

    static Status read_json(JsonSource& src, V& v) {
        auto tag = VILO_TRY(detail::read_variant_tag(src, names));
        VILO_TRY(read_alt_json(tag, src, v, std::index_sequence_for<Ts...>{}));
        return tag.in_object ? detail::end_variant_object(src) : Status{};
    }

  private:
    template <std::size_t... I>
    static Status read_alt(std::size_t index, Reader& r, V& v, std::index_sequence<I...>) {
        Status st;
        (void)((index == I ? (st = Codec<std::variant_alternative_t<I, V>>::read(
                                  r, v.template emplace<I>()),
                              true)
                           : false) ||
               ...);
        return st;
    }

    template <std::size_t I>
    static Status read_one_json(const detail::VariantTag& tag, JsonSource& src, V& v) {
        using A = std::variant_alternative_t<I, V>;
        A& alt = v.template emplace<I>();
        (void)alt;
        if constexpr (is_unit<A>()) {
            return tag.in_object ? detail::read_unit_value(src) : Status{};
        } else {
            if (!tag.in_object) {
                return std::unexpected(
                    src.error(std::string("invalid type: unit variant, expected ") +
                              (Record<A> ? "struct variant" : "newtype variant")));
            }
            return Codec<A>::read_json(src, alt);
        }
    }

    template <std::size_t... I>
    static Status read_alt_json(const detail::VariantTag& tag, JsonSource& src, V& v,
                                std::index_sequence<I...>) {
        Status st;
        (void)((tag.index == I ? (st = read_one_json<I>(tag, src, v), true) : false) || ...);
        return st;
    }
};

// ---- Value types ---------------------------------------------------------------------------

// Id: its 128-bit value as a varint of at most 19 bytes; in JSON its 26-character text.
template <>
struct Codec<Id> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, const Id& v) { w.put_varint128(v.value()); }
    static Status read(Reader& r, Id& v) {
        auto value = VILO_TRY(r.varint128());
        v = Id(value);
        return {};
    }
    static void write_json(JsonSink& s, const Id& v) { s.string_value(v.text()); }
    static Status read_json(JsonSource& src, Id& v) {
        std::string text;
        VILO_TRY(detail::read_json_text(src, text));
        auto id = parse_id(text);
        if (!id)
            return std::unexpected(src.error(id.error().message()));
        v = *id;
        return {};
    }
};

// DeviceId: its 32 bytes; in JSON 64 lower-case hexadecimal digits.
template <>
struct Codec<DeviceId> {
    static constexpr std::size_t min_size = DeviceId::kBytes;
    static void write(Writer& w, const DeviceId& v) { w.put_bytes(v.bytes()); }
    static Status read(Reader& r, DeviceId& v) {
        auto bytes = VILO_TRY(r.take(DeviceId::kBytes));
        DeviceId::Bytes raw;
        std::memcpy(raw.data(), bytes.data(), raw.size());
        v = DeviceId(raw);
        return {};
    }
    static void write_json(JsonSink& s, const DeviceId& v) { s.string_value(v.text()); }
    static Status read_json(JsonSource& src, DeviceId& v) {
        std::string text;
        VILO_TRY(detail::read_json_text(src, text));
        auto raw = parse_hex32(text);
        if (!raw)
            return std::unexpected(src.error(raw.error().message()));
        v = DeviceId(*raw);
        return {};
    }
};

// CalendarDate: the text "YYYY-MM-DD" in every form; any other text is refused.
template <>
struct Codec<CalendarDate> {
    static constexpr std::size_t min_size = 11;  // the length byte and ten characters
    static void write(Writer& w, const CalendarDate& v) { w.put_text(v.text()); }
    static Status read(Reader& r, CalendarDate& v) {
        std::string text;
        VILO_TRY(Codec<std::string>::read(r, text));
        auto date = CalendarDate::parse(text);
        if (!date)
            return encoding_failure("invalid date `" + text + "`, expected YYYY-MM-DD");
        v = *date;
        return {};
    }
    static void write_json(JsonSink& s, const CalendarDate& v) { s.string_value(v.text()); }
    static Status read_json(JsonSource& src, CalendarDate& v) {
        std::string text;
        VILO_TRY(detail::read_json_text(src, text));
        auto date = CalendarDate::parse(text);
        if (!date) {
            return std::unexpected(
                src.error("invalid value: string \"" + text + "\", expected a date YYYY-MM-DD"));
        }
        v = *date;
        return {};
    }
};

// Money, Qty and Rate: the scaled integer itself, as any signed 64-bit value.
template <class T>
requires std::derived_from<T, ::vilo::types::detail::ScaledInt<T>>
struct Codec<T> {
    static constexpr std::size_t min_size = 1;
    static void write(Writer& w, const T& v) { Codec<std::int64_t>::write(w, v.raw()); }
    static Status read(Reader& r, T& v) {
        std::int64_t raw = 0;
        VILO_TRY(Codec<std::int64_t>::read(r, raw));
        v = T(raw);
        return {};
    }
    static void write_json(JsonSink& s, const T& v) { s.i64_value(v.raw()); }
    static Status read_json(JsonSource& src, T& v) {
        std::int64_t raw = 0;
        VILO_TRY(detail::read_json_i64(src, raw));
        v = T(raw);
        return {};
    }
};

namespace detail::hlc_form {
// The form of an Hlc inside records: a record of its three fields.
struct Hlc {
    std::uint64_t wall_ms = 0;
    std::uint32_t counter = 0;
    DeviceId device;
    VILO_RECORD(Hlc, wall_ms, counter, device)
};
}  // namespace detail::hlc_form

template <>
struct Codec<Hlc> {
    using Form = detail::hlc_form::Hlc;
    static constexpr std::size_t min_size = Codec<Form>::min_size;
    static Form form(const Hlc& v) { return Form{v.wall_ms, v.counter, v.device}; }
    static void write(Writer& w, const Hlc& v) { Codec<Form>::write(w, form(v)); }
    static Status read(Reader& r, Hlc& v) {
        Form f;
        VILO_TRY(Codec<Form>::read(r, f));
        v = Hlc{f.wall_ms, f.counter, f.device};
        return {};
    }
    static void write_json(JsonSink& s, const Hlc& v) { Codec<Form>::write_json(s, form(v)); }
    static Status read_json(JsonSource& src, Hlc& v) {
        Form f;
        VILO_TRY(Codec<Form>::read_json(src, f));
        v = Hlc{f.wall_ms, f.counter, f.device};
        return {};
    }
};

// ---- The record calls ------------------------------------------------------------------------

template <class T>
Result<Bytes> encode_payload(const T& value) {
    Writer w;
    Codec<T>::write(w, value);
    if (w.error())
        return std::unexpected(*w.error());
    return std::move(w.buffer());
}

namespace detail {
template <class T>
Result<T> read_value(Reader& r) {
    T value{};
    VILO_TRY(Codec<T>::read(r, value));
    return value;
}
}  // namespace detail

template <class T>
Result<T> decode_payload(ByteView bytes) {
    Reader r(bytes);
    return detail::read_value<T>(r);
}

template <class T>
Result<T> decode_payload_exact(ByteView bytes) {
    Reader r(bytes);
    auto value = detail::read_value<T>(r);
    if (value && r.remaining() != 0) {
        return encoding_failure(std::to_string(r.remaining()) + " bytes left after the value");
    }
    return value;
}

template <class T>
Result<nlohmann::ordered_json> to_json_value(const T& value) {
    TreeSink sink;
    Codec<T>::write_json(sink, value);
    return std::move(sink).finish();
}

template <class T>
void write_json(JsonSink& sink, const T& value) {
    Codec<T>::write_json(sink, value);
}

template <class T>
Result<std::string> to_json_text(const T& value) {
    TextSink sink;
    Codec<T>::write_json(sink, value);
    return std::move(sink).finish();
}

template <class T>
Result<T> from_json_value(const nlohmann::ordered_json& tree) {
    TreeSource src(tree);
    T value{};
    VILO_TRY(Codec<T>::read_json(src, value));
    return value;
}

template <class T>
Result<T> from_json_text(std::string_view text) {
    TextSource src(text);
    T value{};
    VILO_TRY(Codec<T>::read_json(src, value));
    VILO_TRY(src.finish());
    return value;
}

namespace detail {
// The JSON tree of a payload that was read, or the kind-prefixed failure.
template <class T>
Result<nlohmann::ordered_json> describe_read(std::string_view kind, Result<T> read) {
    const T record = VILO_TRY(std::move(read));
    auto tree = to_json_value(record);
    if (!tree)
        return encoding_failure(std::string(kind) + ": " + tree.error().message);
    return tree;
}
}  // namespace detail

template <class T>
Result<nlohmann::ordered_json> describe_payload(std::string_view kind, std::uint16_t version,
                                                ByteView bytes) {
    return detail::describe_read(kind, read_payload<T>(kind, version, bytes));
}

template <class T, class V1, class Upgrade>
Result<nlohmann::ordered_json> describe_payload_v2(std::string_view kind, std::uint16_t version,
                                                   ByteView bytes, Upgrade&& upgrade) {
    return detail::describe_read(
        kind, read_payload_v2<T, V1>(kind, version, bytes, std::forward<Upgrade>(upgrade)));
}

template <class T>
Status describe_payload_to(JsonSink& out, std::string_view kind, std::uint16_t version,
                           ByteView bytes) {
    const T record = VILO_TRY(read_payload<T>(kind, version, bytes));
    Codec<T>::write_json(out, record);
    return {};
}

template <class T, class V1, class Upgrade>
Status describe_payload_v2_to(JsonSink& out, std::string_view kind, std::uint16_t version,
                              ByteView bytes, Upgrade&& upgrade) {
    const T record =
        VILO_TRY(read_payload_v2<T, V1>(kind, version, bytes, std::forward<Upgrade>(upgrade)));
    Codec<T>::write_json(out, record);
    return {};
}

}  // namespace vilo::types::encoding

// At global scope in the record module's .cpp file: emits the record calls for one type.
#define VILO_ENCODING_INSTANTIATE(...)                                                           \
    template ::vilo::types::encoding::Result<::vilo::types::encoding::Bytes>                     \
    vilo::types::encoding::encode_payload<__VA_ARGS__>(const __VA_ARGS__&);                      \
    template ::vilo::types::encoding::Result<__VA_ARGS__>                                        \
        vilo::types::encoding::decode_payload<__VA_ARGS__>(::vilo::types::encoding::ByteView);   \
    template ::vilo::types::encoding::Result<__VA_ARGS__>                                        \
        vilo::types::encoding::decode_payload_exact<__VA_ARGS__>(                                \
            ::vilo::types::encoding::ByteView);                                                  \
    template ::vilo::types::encoding::Result<::nlohmann::ordered_json>                           \
    vilo::types::encoding::to_json_value<__VA_ARGS__>(const __VA_ARGS__&);                       \
    template ::vilo::types::encoding::Result<std::string>                                        \
    vilo::types::encoding::to_json_text<__VA_ARGS__>(const __VA_ARGS__&);                        \
    template ::vilo::types::encoding::Result<__VA_ARGS__>                                        \
    vilo::types::encoding::from_json_value<__VA_ARGS__>(const ::nlohmann::ordered_json&);        \
    template ::vilo::types::encoding::Result<__VA_ARGS__>                                        \
        vilo::types::encoding::from_json_text<__VA_ARGS__>(std::string_view);                    \
    template ::vilo::types::encoding::Result<::nlohmann::ordered_json>                           \
        vilo::types::encoding::describe_payload<__VA_ARGS__>(std::string_view, std::uint16_t,    \
                                                             ::vilo::types::encoding::ByteView); \
    template void vilo::types::encoding::write_json<__VA_ARGS__>(                                \
        ::vilo::types::encoding::JsonSink&, const __VA_ARGS__&);                                 \
    template ::vilo::types::encoding::Status                                                     \
    vilo::types::encoding::describe_payload_to<__VA_ARGS__>(::vilo::types::encoding::JsonSink&,  \
                                                            std::string_view, std::uint16_t,     \
                                                            ::vilo::types::encoding::ByteView);
