// The money component: its migration steps "money" 1 to 7 and its projection.
//
// Step 1 creates `money_accounts` (five kinds) and `money_movements`; steps 2 and 3 seed the
// card, digital and bank-to-match accounts; step 4 rebuilds the accounts with petty cash, the
// bank details, the provider and the row clock, and gives movements their business time; step
// 5 fills that time for older rows from their clocks; step 6 adds the kind "cheques" and seeds
// "Cheques in hand"; step 7 moves received cheques that older versions booked on the bank
// account to "Cheques in hand"; step 8 adds an index that lets balances read the amounts from
// the index alone. The component name and its versions belong to the
// database format.
//
// The projection applies no kind of its own: movements and accounts are written by the
// applies of the operations that move money or make accounts. Its reset empties the movements
// and removes every account an operation made, and gives the built-in accounts back their
// seeded values, so a rebuild keeps them and replays their edits in clock order.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/projection.h"
#include "vilo-store/migrations.h"

namespace vilo::core::money {

inline constexpr std::string_view kMoneyComponent = "money";

std::vector<store::Migration> money_migrations();

class MoneyProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {}; }
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The migrations and the projection.
void register_money_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::money
