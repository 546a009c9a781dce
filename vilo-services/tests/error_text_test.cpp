// Error texts: the keyed variants through the catalogue, every other one in English.

#include "vilo-services/lib/error_text.h"

#include <gtest/gtest.h>

#include <system_error>

namespace vilo::services {
namespace {

using core::engine::CoreError;

TEST(ErrorText, MapsEachVariantAsTheUserSeesIt) {
    const i18n::Localizer strings = i18n::build_localizer();
    const struct {
        ServiceError error;
        std::string text;
    } cases[] = {
        {CoreError::validation("err-required"), "This field is required"},
        {CoreError::validation("no-such-key"), "no-such-key"},
        {CoreError::WrongSecret{2}, "Wrong PIN — 2 tries left"},
        {CoreError::NeedsOverride{"pos.discount", 500}, "This needs approval from a manager."},
        {CoreError::NoOpenShift{}, "Open a shift on this PC first."},
        {CoreError::Unbalanced{types::Money(-5)}, "Debits and credits must be equal."},
        {CoreError::PeriodClosed{"2025-03"}, "Period Mar 2025 is closed. Reopen it to change it."},
        {CoreError::PeriodClosed{"2025-13"}, "Period 2025-13 is closed. Reopen it to change it."},
        {CoreError::PeriodClosed{"2025-3"}, "Period 2025-3 is closed. Reopen it to change it."},
        {CoreError::PeriodClosed{"FY2025"}, "Period FY2025 is closed. Reopen it to change it."},
        {CoreError::PeriodClosed{"2025-03-01"},
         "Period 2025-03-01 is closed. Reopen it to change it."},
        {CoreError::TooManyRows{7000},
         "This catalogue has 7,000 items; the limit is 5,000. Split it into smaller catalogues."},
        {CoreError::forbidden("adm.diagnostics.send"), "permission denied: adm.diagnostics.send"},
        {CoreError::InsufficientStock{types::Id(), types::Qty(-1500)},
         "not enough stock (-1500 on hand)"},
        {CoreError::LockedOut{1700000000000}, "locked until 1700000000000"},
        {CoreError::Stale{}, "record was changed by someone else"},
        {ServiceError::input("pin", "err-pin-format"), "PIN must be 4 to 6 digits"},
        {ServiceError::Io{"open /x: denied"}, "io: open /x: denied"},
        {ServiceError::Secret{"no keyring"}, "secret store: no keyring"},
        {ServiceError::NotReady{}, "not ready"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core_error_to_text(c.error, strings), c.text) << c.error.debug();
    }
}

TEST(ErrorText, EnglishDisplayAndConversions) {
    const struct {
        ServiceError error;
        std::string text;
    } cases[] = {
        {CoreError::validation("err-required"), "err-required"},
        {CoreError::WrongSecret{2}, "wrong PIN or password (2 tries left)"},
        {CoreError::NeedsOverride{"pos.discount", std::nullopt}, "needs approval: pos.discount"},
        {CoreError::PeriodClosed{"2025-03"}, "period 2025-03 is closed"},
        {CoreError::TooManyRows{7000}, "too many catalogue rows (7000)"},
        {ServiceError::input("pin", "err-pin-format"), "pin: err-pin-format"},
        {oplog::SecretError{oplog::SecretError::Kind::Secret, "locked"}, "secret store: locked"},
        {oplog::SecretError{oplog::SecretError::Kind::Io, "read x: gone"}, "io: read x: gone"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(svc_error_display(c.error), c.text);
    }
    const ServiceError io = svc_error_msg(std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(svc_error_display(io), "io: Permission denied (os error 13)");
    const ServiceError core = ServiceError(CoreError::Stale{});
    ASSERT_NE(core.get_if<ServiceError::Core>(), nullptr);
    EXPECT_EQ(core.get_if<ServiceError::Core>()->error, CoreError(CoreError::Stale{}));
}

}  // namespace
}  // namespace vilo::services
