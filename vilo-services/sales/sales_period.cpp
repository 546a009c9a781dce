// The start of the local month.

#include "vilo-services/sales/sales_period.h"

#include <date/date.h>

#include "vilo-core/adm_company/company_profile.h"

namespace vilo::services::sales {

std::expected<std::int64_t, core::engine::CoreError> sal_month_start_ms(
    store::Connection& connection, std::int64_t now_ms) {
    const auto profile = VILO_TRY(core::adm_company::load_company_profile(connection));
    const date::local_days today = print::local_date_of_ms(now_ms, profile.time_zone);
    const date::year_month_day date{today};
    const auto since_first = (today - date::local_days{date.year() / date.month() / 1}).count();
    return print::svc_local_day_window_ms(now_ms, profile.time_zone, since_first).start_ms;
}

}  // namespace vilo::services::sales
