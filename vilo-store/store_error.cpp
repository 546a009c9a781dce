// StoreError display texts.

#include "vilo-store/store_error.h"

#include <fmt/format.h>

namespace vilo::store {

std::string_view call_failure_text(CallFailure failure) {
    switch (failure) {
        case CallFailure::WriterStopped:
            return "db writer thread stopped";
        case CallFailure::ReaderStopped:
            return "db reader thread stopped";
        case CallFailure::JobPanicked:
            return "db job panicked";
    }
    return "db job panicked";
}

std::string StoreError::message() const {
    struct Visitor {
        std::string operator()(const SqliteError& e) const { return e.message; }
        std::string operator()(const IoError& e) const { return e.message; }
        std::string operator()(const MigrationError& e) const {
            return fmt::format("migration {} v{} failed: {}", e.component, e.version,
                               e.cause.message);
        }
        std::string operator()(CallFailure f) const { return std::string(call_failure_text(f)); }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace vilo::store
