// The confirmed opening balances of the books, and the accounting attention item about them.
//
// `opening_balances` holds at most one row (id 1): the day the books start and the balances
// carried in. Until it exists the accounting area asks for them; once it does, it says when.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/money.h"

namespace vilo::core::acc {

// The table as the accounting component's first migration creates it.
extern const std::string_view kOpeningBalancesSchema;

struct OpeningBalances {
    std::string as_of;  // the day, as stored
    types::Money cash;
    types::Money bank;
    types::Money stock;
    types::Money receivables;
    types::Money payables;
    types::Money other_assets;
    types::Money other_liabilities;
    types::Money capital;
    std::string notes;

    friend bool operator==(const OpeningBalances&, const OpeningBalances&) = default;
};

// The row with id 1; none when nothing has been recorded.
std::expected<std::optional<OpeningBalances>, engine::CoreError> read_opening_balances(
    store::Connection& connection);

// Always one item: "acc-att-opening-missing" (level 1) until the balances are recorded, then
// "acc-att-opening-done" with their date (level 2).
// Registers the source below as the accounting area's first.
void register_opening_balance_attention(engine::ComponentRegistry& registry);

class OpeningBalanceSource final : public attention::AttentionSource {
  public:
    std::string_view area() const override { return attention::kAreaAccounting; }
    std::expected<attention::Items, engine::CoreError> collect(store::Connection& connection,
                                                               std::int64_t now) const override;
};

}  // namespace vilo::core::acc
