// Turning a service error into the one line of text a user sees.
//
// The errors a user can act on become catalogue messages with named arguments; every other
// error is shown as its own English text, whatever language is chosen. The mapping is pure and
// cannot fail: a message the catalogue lacks is shown as its key.
#pragma once

#include <string>

#include "vilo-i18n/localizer.h"
#include "vilo-services/lib/service_error.h"

namespace vilo::services {

std::string core_error_to_text(const ServiceError& error, const i18n::Localizer& strings);

}  // namespace vilo::services
