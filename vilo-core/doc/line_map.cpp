// The line map's encodings.

#include "vilo-core/doc/line_map.h"

#include <vector>

#include "vilo-types/encoding/codec.h"

namespace vilo::core::doc {

std::expected<std::string, engine::CoreError> line_map_json(std::span<const LineMapEntry> entries) {
    auto text =
        types::encoding::to_json_text(std::vector<LineMapEntry>(entries.begin(), entries.end()));
    if (!text) {
        return std::unexpected(engine::CoreError(std::move(text).error()));
    }
    return std::move(*text);
}

}  // namespace vilo::core::doc
