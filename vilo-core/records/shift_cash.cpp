// The encodings of the float and review records.
#include "vilo-core/records/shift_cash.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

FloatCounted upgrade_float_counted(FloatCountedV1 old) {
    return types::encoding::upgrade_by_name<FloatCounted>(std::move(old));
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER_VERSIONED(records::FloatCounted, records::FloatCountedV1,
                                 records::upgrade_float_counted)
VILO_ENCODING_REGISTER(records::ShiftReview)
