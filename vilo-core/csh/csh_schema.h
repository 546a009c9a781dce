// The cash component: its tables (migration steps "csh" 1 to 10 as far as the program makes
// them) and the two totals of the received-cheque register that the cash figures read.
//
// Step 1 creates `shift_reviews`; step 2 the expense tables (`expense_categories`,
// `expense_ext`, `attachments`, `expense_templates`); step 3 the received-cheque register
// (`cheques`, `cheque_events`, `cheque_deposits`); step 6 the issued-cheque register
// (`issued_cheques`, `issued_cheque_events`); step 7 `cheque_layouts`; step 8
// `digital_events`. The steps of the list not made yet (the received-cheque backfill, bank
// entries and cheque charges, and the added cheque and expense columns) come with the
// expense and cheque commands; the runner allows the gaps. The component name and its
// versions belong to the database format.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/money.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

using engine::CoreError;

inline constexpr std::string_view kCshComponent = "csh";

std::vector<store::Migration> csh_migrations();

// The cash registration of the component list: the "csh" migration steps.
void register_csh_schema(engine::ComponentRegistry& registry);

struct CountAndSum {
    std::uint32_t count = 0;
    types::Money sum;

    friend bool operator==(const CountAndSum&, const CountAndSum&) = default;
};

// Received cheques with an event of `kind` ("received", "deposited", "bounced", ...) dated in
// [start_ms, end_ms): how many and their amounts; for "received" void cheques are left out.
std::expected<CountAndSum, CoreError> csh_cheque_event_totals(store::Connection& connection,
                                                              std::string_view kind,
                                                              std::int64_t start_ms,
                                                              std::int64_t end_ms);

// Received cheques still in hand: how many and their amounts.
std::expected<CountAndSum, CoreError> csh_cheques_in_hand_totals(store::Connection& connection);

// The one row of a "SELECT COUNT(*), COALESCE(SUM(...), 0) ..." statement.
template <class... Args>
std::expected<CountAndSum, CoreError> count_and_sum(store::Connection& connection,
                                                    std::string_view sql, const Args&... args) {
    store::Statement statement = VILO_TRY(connection.prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    VILO_TRY(statement.step());
    return CountAndSum{VILO_TRY(statement.column_value<std::uint32_t>(0)),
                       VILO_TRY(statement.column_value<types::Money>(1))};
}

}  // namespace vilo::core::csh
