// The worker job's exception line.

#include "vilo-services/lib/tasks.h"

#include <spdlog/spdlog.h>

namespace vilo::services::detail {

void log_worker_exception(const char* what) {
    spdlog::error("a worker job ended with an exception: {}", what);
}

}  // namespace vilo::services::detail
