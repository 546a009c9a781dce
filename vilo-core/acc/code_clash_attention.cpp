// Account code clashes, as attention items.
#include "vilo-core/acc/code_clash_attention.h"

#include <optional>

namespace vilo::core::acc {

attention::Items acc_att_code_clash(std::span<const std::string> codes) {
    attention::Items items;
    items.reserve(codes.size());
    for (const std::string& code : codes) {
        items.push_back(attention::AttentionItem{{{"code", code}},
                                                 "vilo://acc/chart",
                                                 std::nullopt,
                                                 std::string(attention::kAreaAccounting),
                                                 "acc-att-code-clash",
                                                 1});
    }
    return items;
}

}  // namespace vilo::core::acc
