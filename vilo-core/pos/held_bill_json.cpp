// The held bill texts, written and read through the records' own JSON forms.
#include "vilo-core/pos/held_bill_json.h"

#include "vilo-types/try.h"

namespace vilo::core::pos {

std::expected<std::string, engine::CoreError> held_lines_to_json(
    const std::vector<records::HeldLine>& lines) {
    return VILO_TRY(types::encoding::to_json_text(lines));
}

std::expected<std::vector<records::HeldLine>, engine::CoreError> held_lines_from_json(
    std::string_view text) {
    return VILO_TRY(types::encoding::from_json_text<std::vector<records::HeldLine>>(text));
}

std::expected<std::string, engine::CoreError> bill_discount_to_json(
    const std::optional<DiscountValue>& discount) {
    return VILO_TRY(types::encoding::to_json_text(discount));
}

std::expected<std::optional<DiscountValue>, engine::CoreError> bill_discount_from_json(
    std::string_view text) {
    return VILO_TRY(types::encoding::from_json_text<std::optional<DiscountValue>>(text));
}

}  // namespace vilo::core::pos
