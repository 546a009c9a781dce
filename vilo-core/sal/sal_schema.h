// The sales component's schema, as far as it exists so far: migration steps "sal" 1 to 3.
//
// Step 1 adds the sales header columns to `documents` and the line map to `document_links`, and
// creates the sales bookkeeping: per source line what went further down the chain
// (`sales_line_progress`), the clocks of draft fields (`sales_draft_lww`), each replacement of a
// draft's lines (`sales_line_sets`), each issuing operation (`sales_outward`), quotation chains
// revised twice (`quotation_revision_conflicts`) and the terms templates. Step 2 records the
// cancellations of issued documents, step 3 the documents cancelled while still drafts. The
// later steps (delivered cost, order state, sends, sites) come with the parts that use them.
// Needs the documents component's tables.
#pragma once

#include <string_view>
#include <vector>

#include "vilo-store/migrations.h"

namespace vilo::core::sal {

inline constexpr std::string_view kSalComponent = "sal";

std::vector<store::Migration> sal_migrations();

}  // namespace vilo::core::sal
