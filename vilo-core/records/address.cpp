// The encodings of the postal address, its column reader and its one-line form.
#include "vilo-core/records/address.h"

#include "vilo-types/encoding/registration.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::records {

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
        const std::string_view part =
            types::trim_unicode_space(found->get_ref<const std::string&>());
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

VILO_ENCODING_REGISTER(records::Address)
