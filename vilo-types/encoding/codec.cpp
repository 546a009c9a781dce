// The parts of the JSON readers that do not depend on the record type.
//
// Kept out of the templates so that the hundreds of record types share one copy, and so that
// the wording of every reading failure is written in one place.
#include "vilo-types/encoding/codec.h"

namespace vilo::types::encoding::detail {

namespace {

std::unexpected<EncodingError> at(JsonSource& src, std::string message) {
    return std::unexpected(src.error(std::move(message)));
}

Result<JsonNumber> number_for(JsonSource& src, std::string_view expected) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != JsonKind::Number) return std::unexpected(src.invalid_type(expected));
    auto number = src.read_number();
    if (!number) return number;
    if (number->kind == JsonNumber::Kind::Float) {
        return at(src, "invalid type: floating point `" + number->literal + "`, expected " +
                           std::string(expected));
    }
    return number;
}

std::unexpected<EncodingError> out_of_range(JsonSource& src, const JsonNumber& number,
                                            std::string_view expected) {
    return at(src, "invalid value: integer `" + number.literal + "`, expected " +
                       std::string(expected));
}

std::unexpected<EncodingError> unknown_variant(JsonSource& src, std::string_view name,
                                               std::span<const std::string_view> names) {
    std::string message = "unknown variant `" + std::string(name) + "`, ";
    if (names.empty()) {
        message += "there are no variants";
    } else {
        message += "expected one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) message += ", ";
            message += '`';
            message += names[i];
            message += '`';
        }
    }
    return at(src, std::move(message));
}

}  // namespace

std::size_t find_name(std::span<const std::string_view> names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
    }
    return names.size();
}

Status read_json_unsigned(JsonSource& src, std::uint64_t max, std::string_view name,
                          std::uint64_t& out) {
    auto number = number_for(src, name);
    if (!number) return std::unexpected(number.error());
    if (number->kind == JsonNumber::Kind::Negative || number->out_of_range ||
        number->magnitude > max) {
        return out_of_range(src, *number, name);
    }
    out = number->magnitude;
    return {};
}

Status read_json_i64(JsonSource& src, std::int64_t& out) {
    auto number = number_for(src, "i64");
    if (!number) return std::unexpected(number.error());
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (number->out_of_range) return out_of_range(src, *number, "i64");
    if (number->kind == JsonNumber::Kind::Negative) {
        if (number->magnitude > kMax + 1) return out_of_range(src, *number, "i64");
        out = static_cast<std::int64_t>(0 - number->magnitude);
    } else {
        if (number->magnitude > kMax) return out_of_range(src, *number, "i64");
        out = static_cast<std::int64_t>(number->magnitude);
    }
    return {};
}

Status read_json_bool(JsonSource& src, bool& out) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != JsonKind::Bool) return std::unexpected(src.invalid_type("a boolean"));
    auto value = src.read_bool();
    if (!value) return std::unexpected(value.error());
    out = *value;
    return {};
}

Status read_json_text(JsonSource& src, std::string& out) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != JsonKind::String) return std::unexpected(src.invalid_type("a string"));
    auto value = src.read_string();
    if (!value) return std::unexpected(value.error());
    out = std::move(*value);
    return {};
}

Status begin_json_sequence(JsonSource& src) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != JsonKind::Array) return std::unexpected(src.invalid_type("a sequence"));
    return src.begin_array();
}

EncodingError wrong_length(JsonSource& src, std::size_t found, std::string_view expected) {
    return src.error("invalid length " + std::to_string(found) + ", expected " +
                     std::string(expected));
}

EncodingError index_out_of_range(std::uint64_t index, std::size_t count) {
    return EncodingError{"variant index " + std::to_string(index) + " out of range (" +
                         std::to_string(count) + " variants)"};
}

Status read_json_byte_string(JsonSource& src, std::vector<std::uint8_t>& out) {
    if (auto st = begin_json_sequence(src); !st) return st;
    for (;;) {
        auto more = src.next_element();
        if (!more) return std::unexpected(more.error());
        if (!*more) return {};
        std::uint64_t byte = 0;
        if (auto st = read_json_unsigned(src, 0xFF, "u8", byte); !st) return st;
        out.push_back(static_cast<std::uint8_t>(byte));
    }
}

Status read_json_byte_array(JsonSource& src, std::span<std::uint8_t> out) {
    const std::string expected = "an array of length " + std::to_string(out.size());
    if (auto st = begin_json_sequence(src); !st) return st;
    std::size_t i = 0;
    for (;; ++i) {
        auto more = src.next_element();
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (i >= out.size()) return std::unexpected(wrong_length(src, i + 1, expected));
        std::uint64_t byte = 0;
        if (auto st = read_json_unsigned(src, 0xFF, "u8", byte); !st) return st;
        out[i] = static_cast<std::uint8_t>(byte);
    }
    if (i != out.size()) return std::unexpected(wrong_length(src, i, expected));
    return {};
}

Result<VariantTag> read_variant_tag(JsonSource& src, std::span<const std::string_view> names) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == JsonKind::String) {
        auto name = src.read_string();
        if (!name) return std::unexpected(name.error());
        const std::size_t index = find_name(names, *name);
        if (index == names.size()) return unknown_variant(src, *name, names);
        return VariantTag{index, false};
    }
    if (*kind == JsonKind::Object) {
        if (auto st = src.begin_object(); !st) return std::unexpected(st.error());
        std::string name;
        auto more = src.next_key(name);
        if (!more) return std::unexpected(more.error());
        if (!*more) return at(src, "invalid length 0, expected a map with a single key");
        const std::size_t index = find_name(names, name);
        if (index == names.size()) return unknown_variant(src, name, names);
        return VariantTag{index, true};
    }
    return std::unexpected(src.invalid_type("string or map"));
}

Status end_variant_object(JsonSource& src) {
    std::string key;
    auto more = src.next_key(key);
    if (!more) return std::unexpected(more.error());
    if (*more) return at(src, "expected a map with a single key");
    return {};
}

Status read_unit_value(JsonSource& src) {
    auto kind = src.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != JsonKind::Null) return std::unexpected(src.invalid_type("unit variant"));
    return src.read_null();
}

}  // namespace vilo::types::encoding::detail
