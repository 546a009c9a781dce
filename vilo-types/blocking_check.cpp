// The per-thread mark and its debug check.

#include "vilo-types/blocking_check.h"

#include <string>

#include "vilo-types/fatal.h"

namespace vilo::types {

namespace {

thread_local bool non_blocking = false;

}  // namespace

void set_non_blocking_thread(bool value) {
    non_blocking = value;
}

bool is_non_blocking_thread() {
    return non_blocking;
}

void check_may_block(std::string_view what) {
#ifndef NDEBUG
    if (non_blocking) {
        fatal("blocking call on the UI thread: " + std::string(what));
    }
#else
    (void)what;
#endif
}

}  // namespace vilo::types
