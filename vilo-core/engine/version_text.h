// The text form of a program version, as the update screens show it.
//
// "major.minor.patch" in plain decimal, without leading zeros or a prefix; reading it back
// with parse_version gives the same version.
#pragma once

#include <string>

#include "vilo-core/update/version.h"

namespace vilo::core::engine {

std::string version_text(const update::Version& version);

}  // namespace vilo::core::engine
