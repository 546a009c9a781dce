// The line map's encodings.

#include "vilo-core/doc/line_map.h"

#include <vector>

#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

std::expected<std::string, engine::CoreError> line_map_json(std::span<const LineMapEntry> entries) {
    return VILO_TRY(
        types::encoding::to_json_text(std::vector<LineMapEntry>(entries.begin(), entries.end())));
}

}  // namespace vilo::core::doc
