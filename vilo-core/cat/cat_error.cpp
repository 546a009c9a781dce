// Catalogue failures.
#include "vilo-core/cat/cat_error.h"

#include <array>
#include <string>
#include <string_view>

namespace vilo::core::cat {

engine::CoreError cat_error(CatFailure failure, std::uint64_t count) {
    static constexpr std::array<std::string_view, 8> kKeys = {
        "",
        "cat-err-no-items",
        "cat-err-price-list-inactive",
        "cat-err-withdrawn",
        "cat-err-order-missing",
        "cat-err-order-damaged",
        "cat-err-order-limits",
        "cat-err-order-unknown",
    };
    if (failure == CatFailure::TooManyRows) {
        return engine::CoreError::TooManyRows{count};
    }
    return engine::CoreError::validation(std::string(kKeys[static_cast<std::size_t>(failure)]));
}

}  // namespace vilo::core::cat
