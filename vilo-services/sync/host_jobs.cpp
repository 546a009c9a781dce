// The sync service's start-up jobs.

#include "vilo-services/sync/host_jobs.h"

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-core/records/admission.h"
#include "vilo-services/lib/status_calls.h"
#include "vilo-types/try.h"

namespace vilo::services::sync {

std::expected<bool, CoreError> sync_readiness_check(store::Connection& connection) {
    const auto setup = VILO_TRY(read_business_setup(connection));
    if (!setup) {
        return false;
    }
    if (*setup) {
        return true;
    }
    // A PC that joined a business syncs before its own setup is completed.
    const auto admission = VILO_TRY(core::engine::read_local_setting<core::records::Admission>(
        connection, core::records::kAdmissionSetting));
    return admission.has_value();
}

std::expected<std::optional<bool>, CoreError> InternetSwitchJob::operator()(
    store::Connection& connection) const {
    return core::adm_settings::read_setting_json<bool>(connection, kInternetEnabledSetting);
}

std::expected<std::vector<vilo::sync::peers::SyncPeerRow>, CoreError> PeerListJob::operator()(
    store::Connection& connection) const {
    return vilo::sync::peers::list_sync_peers(connection, self);
}

std::expected<std::vector<vilo::sync::peers::ManualPeer>, CoreError> ManualPeersJob::operator()(
    store::Connection& connection) const {
    return vilo::sync::peers::list_manual_peers(connection);
}

std::expected<bool, CoreError> ReadinessJob::operator()(store::Connection& connection) const {
    return sync_readiness_check(connection);
}

}  // namespace vilo::services::sync
