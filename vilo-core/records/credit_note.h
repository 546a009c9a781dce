// The payload of `sal.credit_note.issued`: a credit note numbered and settled.
//
// It carries the credit note with its number, the credited invoice and its customer (the
// walk-in customer when the invoice has none), the draft's header, the lines as computed
// against the invoice with their totals and tax, the stock coming back (one movement per
// restocked line) and how the credit is settled: applied to the invoice, kept as the
// customer's credit, or refunded at once (then with the refund document's id).
//
// The payload is at version 2. Version-1 payloads exist in two layouts: the current one, and
// an earlier one whose line input lacks the last field of `SalesLineIn` (`catalogue_price`),
// which reads as absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vilo-core/records/catalogue_price.h"
#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-core/records/stock_movement.h"
#include "vilo-core/records/tax_breakdown.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kCreditNoteIssuedKind = "sal.credit_note.issued";

// How a customer pays or is paid back; a refund allows Cash, Card and BankTransfer only.
VILO_ENUM(CustomerPaymentMethod, Cash, Card, BankTransfer, Cheque, Qr, MobileMoney)

namespace credit_settlement {

struct ApplyToInvoice {
    VILO_VARIANT_RECORD(CreditSettlement, ApplyToInvoice)
};

struct KeepAsCredit {
    VILO_VARIANT_RECORD(CreditSettlement, KeepAsCredit)
};

struct Refund {
    CustomerPaymentMethod method = CustomerPaymentMethod::Cash;
    VILO_VARIANT_RECORD(CreditSettlement, Refund, method)
};

}  // namespace credit_settlement

using CreditSettlement = std::variant<credit_settlement::ApplyToInvoice,
                                      credit_settlement::KeepAsCredit, credit_settlement::Refund>;

struct CreditNoteIssued {
    types::Id id;
    NumberAlloc alloc;
    std::uint64_t doc_date = 0;  // the draft's document date, milliseconds since 1970
    types::Id invoice_id;
    types::Id party_id;
    SalesDocHeader header;
    std::vector<PricedSalesLine> lines;
    DocTotals totals;
    TaxBreakdown tax;
    std::vector<StockMovement> movements;
    CreditSettlement settlement;
    std::optional<types::Id> refund_id;  // the customer refund document of a refund
    VILO_RECORD(CreditNoteIssued, id, alloc, doc_date, invoice_id, party_id, header, lines, totals,
                tax, movements, settlement, refund_id)
};

// The earlier line input: `SalesLineIn` without `catalogue_price`.
struct SalesLineInV1 {
    types::Id line_id;
    std::optional<types::Id> item_id;
    std::string description;
    types::Qty qty;
    std::optional<types::Id> unit_id;
    std::int64_t unit_factor = 1000;
    std::string unit_text;
    types::Money unit_price;
    std::optional<LineDiscount> discount;
    std::optional<types::Id> tax_class_id;
    bool is_service = false;
    std::optional<std::string> note;
    bool price_overridden = false;
    std::optional<types::Id> source_line_id;
    std::optional<CreditDisposition> disposition;
    VILO_RECORD(SalesLineInV1, line_id, item_id, description, qty, unit_id, unit_factor, unit_text,
                unit_price, discount, tax_class_id, is_service, note, price_overridden,
                source_line_id, disposition)
};

struct PricedSalesLineV1 {
    SalesLineInV1 line;
    std::int64_t line_no = 0;
    types::Money gross;
    types::Money discount;
    types::Money tax;
    types::Money total;
    types::Rate discount_rate;
    types::Qty base_qty;
    types::Money unit_cost;
    VILO_RECORD(PricedSalesLineV1, line, line_no, gross, discount, tax, total, discount_rate,
                base_qty, unit_cost)
};

// The earlier layout of a version-1 credit note.
struct CreditNoteIssuedV1 {
    types::Id id;
    NumberAlloc alloc;
    std::uint64_t doc_date = 0;
    types::Id invoice_id;
    types::Id party_id;
    SalesDocHeader header;
    std::vector<PricedSalesLineV1> lines;
    DocTotals totals;
    TaxBreakdown tax;
    std::vector<StockMovement> movements;
    CreditSettlement settlement;
    std::optional<types::Id> refund_id;
    VILO_RECORD(CreditNoteIssuedV1, id, alloc, doc_date, invoice_id, party_id, header, lines,
                totals, tax, movements, settlement, refund_id)
};

// Every field carried over; each line's catalogue price absent.
CreditNoteIssued upgrade_credit_note_record(CreditNoteIssuedV1 old);

// A version-1 payload of `kind`: the earlier layout when it uses every byte (upgraded), else
// the current layout when it uses every byte, else "<kind>: a v1 payload that doesn't read".
types::encoding::Result<CreditNoteIssued> read_credit_note_issued(std::string_view kind,
                                                                  types::encoding::ByteView bytes);

}  // namespace vilo::core::records
