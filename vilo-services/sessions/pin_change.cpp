// The PIN change task.

#include "vilo-services/sessions/pin_change.h"

#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/session/sign_in.h"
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
    // The stored hash is read and the PINs hashed on a worker thread, outside the write; the
    // change itself is one writer job.
    auto change = [store = svc.store, engine = svc.engine, actor = std::move(actor),
                   current = core::adm_users::SecretText(std::move(current_pin)),
                   next = core::adm_users::SecretText(
                       std::move(new_pin))]() mutable -> std::expected<void, ServiceError> {
        VILO_TRY(core::session::change_own_pin(store, *engine, std::move(actor), std::move(current),
                                               std::move(next)));
        return {};
    };
    auto changed = co_await svc_run_blocking(change);
    if (changed) {
        svc.sync->notify_local_change();
    }
    co_return changed;
}

}  // namespace vilo::services::sessions
