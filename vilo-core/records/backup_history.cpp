// The encodings of the backup and restore history records.
#include "vilo-core/records/backup_history.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::BackupCompleted)
VILO_ENCODING_INSTANTIATE(records::BackupFailed)
VILO_ENCODING_INSTANTIATE(records::RestorePerformed)
VILO_ENCODING_INSTANTIATE(records::RestoreRefused)
