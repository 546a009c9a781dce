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
    auto kind = VILO_TRY(src.peek());
    if (kind != JsonKind::Number)
        return std::unexpected(src.invalid_type(expected));
    auto number = src.read_number();
    if (!number)
        return number;
    if (number->kind == JsonNumber::Kind::Float) {
        return at(src, "invalid type: floating point `" + number->literal + "`, expected " +
                           std::string(expected));
    }
    return number;
}

std::unexpected<EncodingError> out_of_range(JsonSource& src, const JsonNumber& number,
                                            std::string_view expected) {
    return at(src,
              "invalid value: integer `" + number.literal + "`, expected " + std::string(expected));
}

std::unexpected<EncodingError> unknown_variant(JsonSource& src, std::string_view name,
                                               std::span<const std::string_view> names) {
    std::string message = "unknown variant `" + std::string(name) + "`, ";
    if (names.empty()) {
        message += "there are no variants";
    } else {
        message += "expected one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                message += ", ";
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
        if (names[i] == name)
            return i;
    }
    return names.size();
}

Status read_json_unsigned(JsonSource& src, std::uint64_t max, std::string_view name,
                          std::uint64_t& out) {
    auto number = VILO_TRY(number_for(src, name));
    if (number.kind == JsonNumber::Kind::Negative || number.out_of_range ||
        number.magnitude > max) {
        return out_of_range(src, number, name);
    }
    out = number.magnitude;
    return {};
}

Status read_json_i64(JsonSource& src, std::int64_t& out) {
    auto number = VILO_TRY(number_for(src, "i64"));
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (number.out_of_range)
        return out_of_range(src, number, "i64");
    if (number.kind == JsonNumber::Kind::Negative) {
        if (number.magnitude > kMax + 1)
            return out_of_range(src, number, "i64");
        out = static_cast<std::int64_t>(0 - number.magnitude);
    } else {
        if (number.magnitude > kMax)
            return out_of_range(src, number, "i64");
        out = static_cast<std::int64_t>(number.magnitude);
    }
    return {};
}

Status read_json_bool(JsonSource& src, bool& out) {
    auto kind = VILO_TRY(src.peek());
    if (kind != JsonKind::Bool)
        return std::unexpected(src.invalid_type("a boolean"));
    auto value = VILO_TRY(src.read_bool());
    out = value;
    return {};
}

Status read_json_text(JsonSource& src, std::string& out) {
    auto kind = VILO_TRY(src.peek());
    if (kind != JsonKind::String)
        return std::unexpected(src.invalid_type("a string"));
    auto value = VILO_TRY(src.read_string());
    out = std::move(value);
    return {};
}

Status begin_json_sequence(JsonSource& src) {
    auto kind = VILO_TRY(src.peek());
    if (kind != JsonKind::Array)
        return std::unexpected(src.invalid_type("a sequence"));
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

Result<VariantTag> read_variant_tag(JsonSource& src, std::span<const std::string_view> names) {
    auto kind = VILO_TRY(src.peek());
    if (kind == JsonKind::String) {
        auto name = VILO_TRY(src.read_string());
        const std::size_t index = find_name(names, name);
        if (index == names.size())
            return unknown_variant(src, name, names);
        return VariantTag{index, false};
    }
    if (kind == JsonKind::Object) {
        VILO_TRY(src.begin_object());
        std::string name;
        auto more = VILO_TRY(src.next_key(name));
        if (!more)
            return at(src, "invalid length 0, expected a map with a single key");
        const std::size_t index = find_name(names, name);
        if (index == names.size())
            return unknown_variant(src, name, names);
        return VariantTag{index, true};
    }
    return std::unexpected(src.invalid_type("string or map"));
}

Status end_variant_object(JsonSource& src) {
    std::string key;
    auto more = VILO_TRY(src.next_key(key));
    if (more)
        return at(src, "expected a map with a single key");
    return {};
}

Status read_unit_value(JsonSource& src) {
    auto kind = VILO_TRY(src.peek());
    if (kind != JsonKind::Null)
        return std::unexpected(src.invalid_type("unit variant"));
    return src.read_null();
}

}  // namespace vilo::types::encoding::detail
