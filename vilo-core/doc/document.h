// The shared document records and vocabulary of every business document.
//
// Every document of every domain (receipts, invoices, purchase orders, stock adjustments,
// payments ...) is one header, its lines and its payments in the shared document tables.
// The records here are what the domains hand to the projection writers and what the
// readers give back; the domains choose the kind, the status and its rank.
//
// `doc_type` is one of twenty kind words and `status` one of sixteen status words. A
// status only ever moves to a strictly higher rank within its kind's order; the ranks
// themselves are the owning domain's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"

namespace vilo::core::doc {

inline constexpr std::array<std::string_view, 20> kDocTypes = {
    "stock_adjustment", "stock_take",      "opening_stock",    "pos_receipt",
    "pos_return",       "quotation",       "sales_order",      "delivery_note",
    "invoice",          "credit_note",     "customer_payment", "customer_refund",
    "supplier_payment", "supplier_refund", "purchase_order",   "grn",
    "supplier_bill",    "debit_note",      "money_transfer",   "expense",
};

inline constexpr std::array<std::string_view, 16> kDocStatuses = {
    "draft", "issued", "delivered", "confirmed", "ordered", "closed", "posted",    "cancelled",
    "void",  "voided", "sent",      "accepted",  "revised", "lost",   "converted", "reversed",
};

// The kind word itself when `text` is one of the twenty kinds, else "unknown".
std::string_view doc_type_word(std::string_view text);

// The entity key under which operations wait for a document: "document:" and its id text.
std::string document_entity_key(const types::Id& id);

struct DocumentHead {
    types::Id id;
    std::string doc_type;
    std::string number;
    types::DeviceId device_id;
    std::string status;
    std::int64_t status_rank = 0;
    std::int64_t doc_date = 0;
    std::string currency;
    types::Money subtotal;
    types::Money discount_total;
    types::Money tax_total;
    types::Money total;
    types::Money paid_total;
    std::optional<std::string> notes;
    std::optional<std::string> extra_json;
    std::optional<types::Id> created_by;
    std::optional<types::Id> party_id;
    std::optional<types::Id> price_list_id;
    std::optional<types::Id> shift_id;
    std::optional<types::Id> cashier_id;

    friend bool operator==(const DocumentHead&, const DocumentHead&) = default;
};

struct DocumentLine {
    types::Id id;
    std::int64_t line_no = 0;
    std::optional<types::Id> item_id;
    std::string description;
    // In thousandths of the line's unit.
    types::Qty qty;
    std::optional<types::Id> unit_id;
    // The unit's factor to the base unit in thousandths (1000 is the base unit).
    std::int64_t unit_factor = 1000;
    types::Money unit_price;
    types::Money line_total;
    std::optional<types::Money> unit_cost;
    types::Money discount_amount;
    types::Rate discount_rate;
    std::optional<types::Id> tax_class_id;
    types::Money tax_amount;
    // The line of an earlier document that this line returns, credits, voids or continues.
    std::optional<types::Id> source_line_id;

    friend bool operator==(const DocumentLine&, const DocumentLine&) = default;
};

struct DocumentPayment {
    types::Id id;
    // cash, card, qr, mobile_money, cheque ...
    std::string method;
    types::Money amount;
    std::optional<types::Money> tendered;
    std::optional<types::Money> change;
    std::optional<std::string> reference;
    std::optional<std::string> provider;

    friend bool operator==(const DocumentPayment&, const DocumentPayment&) = default;
};

}  // namespace vilo::core::doc
