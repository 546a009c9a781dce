// The payload of a sale completed at the till.
//
// One `SaleCompleted` is the whole receipt as the point of sale settled it: its lines, its
// tenders, the approvals used and its tax breakdown. It is the record of truth: every PC
// derives the receipt document, its stock and money movements and any receivable from it.
//
// Sales recorded before the due date was carried (payload version 1) have the first twenty
// fields; they read with the due date equal to the sale's date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/tax_breakdown.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"

namespace vilo::core::records {

inline constexpr std::string_view kSaleCompletedKind = "pos.sale.completed";

struct SaleLine {
    types::Id line_id;
    std::int64_t line_no = 0;  // the line's position on the receipt
    types::Id item_id;
    std::string description;
    types::Qty qty;  // thousandths of the line's unit
    types::Id unit_id;
    std::int64_t unit_factor_milli = 0;  // the unit's factor to the base unit, thousandths
    types::Qty base_qty;                 // thousandths of the base unit
    types::Money unit_price;
    bool price_overridden = false;  // the cashier typed a price over the list price
    std::optional<std::string> override_reason;
    types::Money discount_amount;
    types::Rate discount_rate;
    types::Money bill_discount_share;  // the part of the bill discount this line bears
    types::Id tax_class_id;
    types::Money tax_amount;
    types::Money line_total;
    types::Money unit_cost;  // the item's cost recorded with the sale
    VILO_RECORD(SaleLine, line_id, line_no, item_id, description, qty, unit_id, unit_factor_milli,
                base_qty, unit_price, price_overridden, override_reason, discount_amount,
                discount_rate, bill_discount_share, tax_class_id, tax_amount, line_total, unit_cost)
};

enum class PaymentMethod : std::uint32_t { Cash, Card, Qr, MobileMoney, Credit, StoreCredit };
VILO_ENUM_NAMES(PaymentMethod, "cash", "card", "qr", "mobile_money", "credit", "store_credit")

// One tender of the receipt.
struct SalePayment {
    types::Id payment_id;
    PaymentMethod method = PaymentMethod::Cash;
    types::Money amount;                   // applied to the receipt
    std::optional<types::Money> tendered;  // handed over, when recorded
    std::optional<types::Money> change;    // given back, when recorded
    std::optional<std::string> reference;
    std::optional<std::string> provider;
    VILO_RECORD(SalePayment, payment_id, method, amount, tendered, change, reference, provider)
};

// One approval used for the sale: the permission key another user approved.
struct SaleOverride {
    std::string kind;
    types::Id by_user_id;
    VILO_RECORD(SaleOverride, kind, by_user_id)
};

// The payload of pos.sale.completed (payload version 2). Dates are milliseconds since 1970 UTC.
struct SaleCompleted {
    types::Id document_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    types::Id shift_id;
    types::Id register_account_id;
    std::uint64_t doc_date = 0;
    types::Id customer_id;
    std::optional<types::Id> price_list_id;
    types::Id cashier_id;
    std::vector<SaleLine> lines;
    types::Money bill_discount;
    types::Money subtotal;
    types::Money discount_total;
    TaxBreakdown tax_breakdown;
    types::Money rounding_adjustment;  // the cash rounding applied to the total
    types::Money total;
    std::vector<SalePayment> payments;
    std::optional<types::Id> resumed_from_held_id;
    std::vector<SaleOverride> overrides;
    std::uint64_t due_date = 0;  // when a balance left on the receipt falls due
    VILO_RECORD(SaleCompleted, document_id, number, period_key, seq, shift_id, register_account_id,
                doc_date, customer_id, price_list_id, cashier_id, lines, bill_discount, subtotal,
                discount_total, tax_breakdown, rounding_adjustment, total, payments,
                resumed_from_held_id, overrides, due_date)
};

// The version-1 layout of pos.sale.completed: the current one without `due_date`.
struct SaleCompletedV1 {
    types::Id document_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    types::Id shift_id;
    types::Id register_account_id;
    std::uint64_t doc_date = 0;
    types::Id customer_id;
    std::optional<types::Id> price_list_id;
    types::Id cashier_id;
    std::vector<SaleLine> lines;
    types::Money bill_discount;
    types::Money subtotal;
    types::Money discount_total;
    TaxBreakdown tax_breakdown;
    types::Money rounding_adjustment;
    types::Money total;
    std::vector<SalePayment> payments;
    std::optional<types::Id> resumed_from_held_id;
    std::vector<SaleOverride> overrides;
    VILO_RECORD(SaleCompletedV1, document_id, number, period_key, seq, shift_id,
                register_account_id, doc_date, customer_id, price_list_id, cashier_id, lines,
                bill_discount, subtotal, discount_total, tax_breakdown, rounding_adjustment, total,
                payments, resumed_from_held_id, overrides)
};

// The current record of a version-1 sale: due on the sale's date.
SaleCompleted upgrade_sale_completed(SaleCompletedV1 old);

// The payload of a pos.sale.completed operation of schema `version`: version 0 has no reader;
// version 1 is read in the twenty-field layout, else in the current one, each counting only
// when it uses every byte ("pos.sale.completed: a v1 payload that doesn't read"); version 2
// and later read the current layout, ignoring bytes after it.
types::encoding::Result<SaleCompleted> read_sale_completed(std::uint16_t version,
                                                           types::encoding::ByteView bytes);

// The audit description of the same payload.
types::encoding::Result<nlohmann::ordered_json> describe_sale_completed(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
