// Changing the signed-in user's own PIN from the change-PIN view.
//
// The new PIN's format and its confirmation are checked first and reported as `Input`; only
// then does the users core change the PIN (the current PIN counted as at sign-in, the PIN
// rule, the stored hash and the operation), its hashing on a worker thread and its write as
// one writer job. Its errors come back unchanged. After a change the sync service is told of
// it. The PINs are never logged or kept.
#pragma once

#include <expected>
#include <string>

#include <qcoro/qcorotask.h>

#include "vilo-core/perm/actor.h"
#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/services_context.h"

namespace vilo::services::sessions {

QCoro::Task<std::expected<void, ServiceError>> check_pin_change(const Svc& svc,
                                                                core::perm::Actor actor,
                                                                std::string current_pin,
                                                                std::string new_pin,
                                                                std::string confirmation);

}  // namespace vilo::services::sessions
