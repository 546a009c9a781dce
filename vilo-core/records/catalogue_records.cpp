// The encodings of the catalogue records, and the lookup of one published unit.
#include "vilo-core/records/catalogue_records.h"

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

types::encoding::Result<std::optional<PublishedUnit>> published_unit(std::string_view units_json,
                                                                     std::uint8_t unit_index) {
    auto units = types::encoding::from_json_text<std::vector<PubUnit>>(units_json);
    if (!units)
        return std::unexpected(std::move(units).error());
    if (unit_index >= units->size())
        return std::optional<PublishedUnit>{};
    const PubUnit& unit = (*units)[unit_index];
    return PublishedUnit{unit.unit_id, unit.basis_price.value_or(unit.price)};
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::Selection)
VILO_ENCODING_REGISTER(records::SortBy)
VILO_ENCODING_REGISTER(records::Show)
VILO_ENCODING_REGISTER(records::PubTexts)
VILO_ENCODING_REGISTER(records::Skipped)
VILO_ENCODING_REGISTER(std::vector<records::Skipped>)
VILO_ENCODING_REGISTER(records::PubUnit)
VILO_ENCODING_REGISTER(std::vector<records::PubUnit>)
