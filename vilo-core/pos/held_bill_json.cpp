// The held bill texts, written and read through the records' own JSON forms.
#include "vilo-core/pos/held_bill_json.h"

#include <utility>

namespace vilo::core::pos {

namespace {

template <class T>
std::expected<T, engine::CoreError> lift(types::encoding::Result<T> result) {
    if (!result) {
        return std::unexpected(engine::CoreError(std::move(result).error()));
    }
    return std::move(*result);
}

}  // namespace

std::expected<std::string, engine::CoreError> held_lines_to_json(
    const std::vector<records::HeldLine>& lines) {
    return lift(types::encoding::to_json_text(lines));
}

std::expected<std::vector<records::HeldLine>, engine::CoreError> held_lines_from_json(
    std::string_view text) {
    return lift(types::encoding::from_json_text<std::vector<records::HeldLine>>(text));
}

std::expected<std::string, engine::CoreError> bill_discount_to_json(
    const std::optional<DiscountValue>& discount) {
    return lift(types::encoding::to_json_text(discount));
}

std::expected<std::optional<DiscountValue>, engine::CoreError> bill_discount_from_json(
    std::string_view text) {
    return lift(types::encoding::from_json_text<std::optional<DiscountValue>>(text));
}

}  // namespace vilo::core::pos
