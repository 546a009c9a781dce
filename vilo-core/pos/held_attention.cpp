// Held bills resumed twice, as attention items.
#include "vilo-core/pos/held_attention.h"

#include <optional>

namespace vilo::core::pos {

attention::Items pos_att_resumed_twice(std::span<const std::string> numbers) {
    attention::Items items;
    items.reserve(numbers.size());
    for (const std::string& number : numbers) {
        items.push_back(attention::AttentionItem{{{"number", number}},
                                                 "vilo://pos/held",
                                                 std::nullopt,
                                                 "pos",
                                                 "pos-att-resumed-twice",
                                                 1});
    }
    return items;
}

}  // namespace vilo::core::pos
