// The encodings of the user creation record in both its layouts, and the upgrade of a
// version-1 user.
#include "vilo-core/records/user_created.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

UserCreated upgrade_user_created(UserCreatedV1 v1) {
    return types::encoding::upgrade_by_name<UserCreated>(std::move(v1));
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER_VERSIONED(records::UserCreated, records::UserCreatedV1,
                                 records::upgrade_user_created)
