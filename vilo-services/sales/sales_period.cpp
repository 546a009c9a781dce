// The start of the local month.

#include "vilo-services/sales/sales_period.h"

#include "vilo-core/adm_company/company_date.h"
#include "vilo-core/adm_company/company_profile.h"

namespace vilo::services::sales {

std::expected<std::int64_t, core::engine::CoreError> sal_month_start_ms(
    store::Connection& connection, std::int64_t now_ms) {
    const auto profile = VILO_TRY(core::adm_company::load_company_profile(connection));
    const types::CalendarDate today = core::adm_company::local_date_at(profile.time_zone, now_ms);
    return print::svc_local_day_window_ms(now_ms, profile.time_zone, today.day() - 1).start_ms;
}

}  // namespace vilo::services::sales
