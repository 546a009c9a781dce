// The encodings of the postal address, its column reader and its one-line form.
#include "vilo-core/records/address.h"

#include <array>

#include "vilo-types/encoding/codec.h"

namespace vilo::core::records {

namespace {

// The length of the white-space character at the start (or, with `back`, at the end) of
// the text, 0 when there is none. White space in the Unicode sense.
std::size_t white_space_at(std::string_view s, bool back) {
    static constexpr std::array<std::string_view, 20> kMultiByte = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80", "\x20"};
    if (s.empty())
        return 0;
    const char c = back ? s.back() : s.front();
    if (c >= '\t' && c <= '\r')
        return 1;
    for (std::string_view w : kMultiByte) {
        if (back ? s.ends_with(w) : s.starts_with(w))
            return w.size();
    }
    return 0;
}

std::string_view trim(std::string_view s) {
    while (std::size_t n = white_space_at(s, false))
        s.remove_prefix(n);
    while (std::size_t n = white_space_at(s, true))
        s.remove_suffix(n);
    return s;
}

}  // namespace

types::encoding::Result<Address> address_from_column(std::optional<std::string_view> column) {
    if (!column)
        return Address{};
    return types::encoding::from_json_text<Address>(*column);
}

std::optional<std::string> address_one_line(std::optional<std::string_view> column) {
    if (!column)
        return std::nullopt;
    auto tree = types::encoding::parse_json_value(*column);
    if (!tree || !tree->is_object())
        return std::nullopt;
    std::string line;
    for (std::string_view key : {"line1", "line2", "city", "region", "postal_code", "country"}) {
        auto found = tree->find(key);
        if (found == tree->end() || !found->is_string())
            continue;
        const std::string_view part = trim(found->get_ref<const std::string&>());
        if (part.empty())
            continue;
        if (!line.empty())
            line += ", ";
        line += part;
    }
    if (line.empty())
        return std::nullopt;
    return line;
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::Address)
