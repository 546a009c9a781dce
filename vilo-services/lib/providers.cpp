// The providers' defaults.

#include "vilo-services/lib/providers.h"

namespace vilo::services {

std::expected<void, ServiceError> UsersProvider::change_own_pin(core::engine::Engine&,
                                                                store::Connection&,
                                                                const core::perm::Actor&,
                                                                std::string_view,
                                                                std::string_view) {
    return std::unexpected(ServiceError::NotReady{});
}

}  // namespace vilo::services
