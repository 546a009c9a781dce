// The PIN change task.

#include "vilo-services/sessions/pin_change.h"

#include "vilo-core/adm_users/pin_rule.h"
#include "vilo-services/lib/tasks.h"

namespace vilo::services::sessions {

QCoro::Task<std::expected<void, ServiceError>> check_pin_change(const Svc& svc,
                                                                core::perm::Actor actor,
                                                                std::string current_pin,
                                                                std::string new_pin,
                                                                std::string confirmation) {
    if (!core::adm_users::is_pin_format(new_pin)) {
        co_return std::unexpected(ServiceError::input("pin", "err-pin-format"));
    }
    if (confirmation != new_pin) {
        co_return std::unexpected(ServiceError::input("pin_confirm", "err-mismatch"));
    }
    auto change = [users = svc.users, engine = svc.engine, actor = std::move(actor),
                   current = std::move(current_pin), next = std::move(new_pin)](
                      store::Connection& connection) -> std::expected<void, ServiceError> {
        return users->change_own_pin(*engine, connection, actor, current, next);
    };
    auto changed = co_await svc_write(svc, change);
    if (changed) {
        svc.sync->notify_local_change();
    }
    co_return changed;
}

}  // namespace vilo::services::sessions
