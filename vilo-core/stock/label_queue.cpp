// The label queue's row writer.
#include "vilo-core/stock/label_queue.h"

#include "vilo-types/try.h"

namespace vilo::core::stock {

std::expected<void, engine::CoreError> insert_label_row(store::Connection& connection,
                                                        const records::LabelQueued& label,
                                                        const std::optional<types::Id>& queued_by,
                                                        const types::Hlc& queued_hlc) {
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO label_queue(id, item_id, unit_id, barcode_id, copies, source, "
        "source_id, queued_by, queued_hlc)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        label.id, label.item_id, label.unit_id, label.barcode_id, label.copies, label.source,
        label.source_id, queued_by, queued_hlc));
    return {};
}

}  // namespace vilo::core::stock
