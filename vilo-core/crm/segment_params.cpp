// Segment query parameters.
#include "vilo-core/crm/segment_params.h"

#include <string>

namespace vilo::core::crm {

std::vector<std::string> bind_texts_as_params(std::span<const std::string> texts,
                                              store::SqlParams& params) {
    std::vector<std::string> placeholders;
    placeholders.reserve(texts.size());
    for (const std::string& text : texts) {
        params.emplace_back(text);
        placeholders.push_back("?" + std::to_string(params.size()));
    }
    return placeholders;
}

}  // namespace vilo::core::crm
