// The document vocabulary.

#include "vilo-core/doc/document.h"

#include <algorithm>

namespace vilo::core::doc {

std::string_view doc_type_word(std::string_view text) {
    const auto* found = std::ranges::find(kDocTypes, text);
    return found == kDocTypes.end() ? std::string_view("unknown") : *found;
}

std::string document_entity_key(const types::Id& id) {
    return "document:" + id.text();
}

}  // namespace vilo::core::doc
