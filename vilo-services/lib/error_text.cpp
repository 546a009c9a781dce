// The error mapping's table of keyed variants.

#include "vilo-services/lib/error_text.h"

#include "vilo-core/acc/period_key.h"
#include "vilo-types/debug_text.h"

namespace vilo::services {

namespace {

using core::engine::CoreError;
using i18n::TextArg;

// A period key is shown as its month ("Mar 2025"); any other text as it is.
std::string period_label(const std::string& period) {
    if (const auto key = core::acc::acc_parse_period_key(period)) {
        return core::acc::acc_month_label(key->year, key->month);
    }
    return period;
}

std::string core_text(const CoreError& error, const i18n::Localizer& strings) {
    const auto text = [&](std::string_view key, std::vector<TextArg> args = {}) {
        return i18n::localize_message(strings, key, args);
    };
    return std::visit(
        types::Overloaded{
            [&](const CoreError::Validation& e) {
                return i18n::bundle_has_message(strings, e.text) ? text(e.text) : e.text;
            },
            [&](const CoreError::WrongSecret& e) {
                return text("signin-wrong",
                            {{"remaining", static_cast<std::int64_t>(e.remaining)}});
            },
            [&](const CoreError::NeedsOverride&) { return text("pos-err-needs-override"); },
            [&](const CoreError::NoOpenShift&) { return text("pos-err-no-shift"); },
            [&](const CoreError::Unbalanced&) { return text("acc-err-unbalanced"); },
            [&](const CoreError::PeriodClosed& e) {
                return text("acc-err-period-closed", {{"period", period_label(e.period)}});
            },
            [&](const CoreError::TooManyRows& e) {
                // A count beyond the signed range is written as text, digit for digit.
                if (e.count > static_cast<std::uint64_t>(INT64_MAX)) {
                    return text("cat-err-too-many-rows", {{"count", std::to_string(e.count)}});
                }
                return text("cat-err-too-many-rows",
                            {{"count", static_cast<std::int64_t>(e.count)}});
            },
            [&](const auto&) { return error.message(); },
        },
        error.value());
}

}  // namespace

std::string core_error_to_text(const ServiceError& error, const i18n::Localizer& strings) {
    if (const auto* core = error.get_if<ServiceError::Core>()) {
        return core_text(core->error, strings);
    }
    if (const auto* input = error.get_if<ServiceError::Input>()) {
        return i18n::localize_message(strings, input->msg_id);
    }
    return error.message();
}

}  // namespace vilo::services
