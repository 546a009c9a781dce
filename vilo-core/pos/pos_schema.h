// The point-of-sale component's schema: migration steps "pos" 1 to 3, the seed of the payment
// methods, and the payment methods' text forms.
//
// Step 1 creates the twelve till tables (shifts, cash counts, cash moves, held bills and their
// resumptions, line voids, drawer openings, bill cancellations, reprints, payment methods,
// digital payments, quick buttons) and their eight indexes; step 2 seeds `payment_methods`;
// step 3 gives digital payments their conflict mark, ranks unmatched payments 10 and makes the
// payments of voided or cancelled receipts void. The component name and its versions belong to
// the database format.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vilo-core/doc/document.h"
#include "vilo-core/records/pos_sale.h"
#include "vilo-store/migrations.h"
#include "vilo-types/money.h"

namespace vilo::core::pos {

inline constexpr std::string_view kPosComponent = "pos";

std::vector<store::Migration> pos_migrations();

// "cash", "card", "qr", "mobile_money", "credit" or "store_credit".
std::string_view payment_method_text(records::PaymentMethod method);

// The method whose text is exactly `text` (case and spacing count); none for any other text,
// which a walk over stored payment rows skips.
std::optional<records::PaymentMethod> parse_payment_method(std::string_view text);

// What the rows paid on account (`Credit`) or from store credit (`StoreCredit`); 0 for any
// other method asked.
types::Money sum_payments_of_method(std::span<const doc::DocumentPayment> payments,
                                    records::PaymentMethod method);

}  // namespace vilo::core::pos
