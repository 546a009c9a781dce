// The sales area's attention sources: overdue and draft invoices, expiring quotations and
// price lists, orders waiting for stock, and the traces of two PCs acting on one document
// before they synced.
//
// A count check binds at most one parameter made from the time of the call (never below 0) and
// gives one item with the count (argument "n") when it counts at least 1. A list check gives one
// item per document it finds, routed to that document's screen. The sources come in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"

namespace vilo::core::sal {

using engine::CoreError;

// "vilo://sal/<segment>/<id>": quotations, orders, delivery-notes, invoices, credit-notes;
// any other document type opens as a quotation.
std::string sales_document_route(std::string_view doc_type, const types::Id& id);

// Rows of (document id, doc_type, display text).
class SalesListCheck final : public attention::AttentionSource {
  public:
    SalesListCheck(std::string_view sql, std::string_view key, std::uint8_t level)
        : sql_(sql), key_(key), level_(level) {}

    std::string_view area() const override { return attention::kAreaSales; }
    std::expected<attention::Items, CoreError> collect(store::Connection& connection,
                                                       std::int64_t now) const override;

  private:
    std::string_view sql_;
    std::string_view key_;
    std::uint8_t level_;
};

// Registers the nine sales sources, in their order.
void register_sales_attention(engine::ComponentRegistry& registry);

}  // namespace vilo::core::sal
