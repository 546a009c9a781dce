// Where a sales line's price came from: one unit of one row of a published catalogue.
#pragma once

#include <cstdint>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

struct CataloguePrice {
    types::Id publication_id;
    std::uint16_t row_index = 0;  // the row of the publication's price table
    std::uint8_t unit_index = 0;  // the unit within that row
    VILO_RECORD(CataloguePrice, publication_id, row_index, unit_index)
};

}  // namespace vilo::core::records
