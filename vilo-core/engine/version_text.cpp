// The text form of a program version.

#include "vilo-core/engine/version_text.h"

namespace vilo::core::engine {

std::string version_text(const update::Version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

}  // namespace vilo::core::engine
