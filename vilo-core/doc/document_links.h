// Links between documents, and the apply of a purchase order's conversion.
//
// A link is a directed pair of documents with a kind word: a quotation converted into an
// order, a credit note against its invoice, a return against its receipt ... A pair is
// linked once per kind; the row keeps the clock of its first writer and is never changed
// again, except for the line map of a `converted` link, which always holds the map of the
// operation applied last for the pair. Links are removed only with the kind of their
// `from_id` document when it is reset for a rebuild.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/projection.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-store/transaction.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::doc {

using engine::CoreError;

// The link kinds, with the direction the domains write them in (from -> to).
// source -> the document made from it; carries a line map.
inline constexpr std::string_view kLinkConverted = "converted";
// credit note -> the invoice it credits.
inline constexpr std::string_view kLinkCreditNote = "credit_note";
// new revision -> the document it revises.
inline constexpr std::string_view kLinkRevisionOf = "revision_of";
// point-of-sale return -> the receipt it returns.
inline constexpr std::string_view kLinkReturned = "returned";
// supplier bill -> a goods received note it bills.
inline constexpr std::string_view kLinkBillGrn = "bill_grn";
// debit note -> the goods received note returned against.
inline constexpr std::string_view kLinkReturnGrn = "return_grn";
// supplier refund -> the debit note it settles.
inline constexpr std::string_view kLinkRefundDn = "refund_dn";
// sales order -> the credit source holding the deposit taken for it.
inline constexpr std::string_view kLinkDepositFor = "deposit_for";

struct DocumentLink {
    types::Id from_id;
    types::Id to_id;
    std::string link_kind;

    friend bool operator==(const DocumentLink&, const DocumentLink&) = default;
};

// Which end of the links a listing matches: the links that start at the document, or the
// links that end there.
enum class LinkColumn : unsigned char { FromId, ToId };

// Inserts the link unless it exists (an existing link keeps its first clock).
std::expected<void, CoreError> insert_document_link(store::Connection& connection,
                                                    const types::Id& from_id,
                                                    const types::Id& to_id,
                                                    std::string_view link_kind,
                                                    const types::Hlc& hlc);

// The links whose `column` is `id`, in clock order, ties by the two ids as bytes. An id
// that is not 16 bytes fails the whole call with `InvalidId` "{} bytes".
std::expected<std::vector<DocumentLink>, CoreError> list_document_links(
    store::Connection& connection, LinkColumn column, const types::Id& id);

// How many revisions have been made of the document; above 1 means two PCs revised it.
std::expected<std::int64_t, CoreError> revision_count(store::Connection& connection,
                                                      const types::Id& id);

// Whether a sales order converted into the document `id` is closed or cancelled.
std::expected<bool, CoreError> source_order_closed(store::Connection& connection,
                                                   const types::Id& id);

// Recomputes a purchase order's line progress from its links and line maps (purchasing's).
using RecomputePoProgress =
    std::function<std::expected<void, CoreError>(store::Connection&, const types::Id& po_id)>;

// Applies `pur.po.converted`: waits under "document:<id>" for the order, then the note,
// while one is not in the projection (writing nothing); otherwise links the order to the
// note (`converted`, the operation's clock), stores the payload's line map on that link and
// recomputes the order's progress.
std::expected<engine::ProjectionOutcome, CoreError> apply_po_converted(
    store::Connection& connection, const oplog::Envelope& op,
    const RecomputePoProgress& recompute_progress);

// The projection of `pur.po.converted`; its reset empties `po_line_progress`. Purchasing
// registers it with its own progress recomputation.
class PoConvertedProjection final : public engine::Projection {
  public:
    // Stops the program when `recompute_progress` is empty.
    explicit PoConvertedProjection(RecomputePoProgress recompute_progress);

    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;

  private:
    RecomputePoProgress recompute_progress_;
};

}  // namespace vilo::core::doc
