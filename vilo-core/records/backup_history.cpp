// The encodings of the backup and restore history records.
#include "vilo-core/records/backup_history.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BackupCompleted)
VILO_ENCODING_REGISTER(records::BackupFailed)
VILO_ENCODING_REGISTER(records::RestorePerformed)
VILO_ENCODING_REGISTER(records::RestoreRefused)
