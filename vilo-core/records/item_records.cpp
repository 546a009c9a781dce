// The encodings of the item master's records.
#include "vilo-core/records/item_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ItemCreated)
VILO_ENCODING_REGISTER(records::ItemFields)
VILO_ENCODING_REGISTER(records::ItemUpdated)
VILO_ENCODING_REGISTER(records::RecordRef)
VILO_ENCODING_REGISTER(records::PhotoRef)
VILO_ENCODING_REGISTER(records::ItemPhotoSet)
VILO_ENCODING_REGISTER(records::ItemTrackingSet)
VILO_ENCODING_REGISTER(records::ItemUnitSet)
VILO_ENCODING_REGISTER(records::ItemUnitRemoved)
VILO_ENCODING_REGISTER(records::BarcodeAdded)
VILO_ENCODING_REGISTER(records::UnitCreated)
VILO_ENCODING_REGISTER(records::ImportCompleted)
