// fatal: log the fixed text of a broken invariant, then abort.

#include "vilo-types/fatal.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vilo::types {

void fatal(std::string_view text) {
    // The log may be a file nobody watches when the program dies; the standard
    // error stream keeps the reason visible on a console as well.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    try {
        spdlog::critical("{}", text);
        if (auto logger = spdlog::default_logger()) {
            logger->flush();
        }
    } catch (...) {
        // Nothing more can be done: the program stops either way.
    }
    std::abort();
}

}  // namespace vilo::types
