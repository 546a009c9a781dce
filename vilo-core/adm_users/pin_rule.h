// The PIN rule: 4 to 6 ASCII digits, different from the previous PIN, not too easy to guess.
//
// Too easy: every digit the same, or each one more (or each one less) than the one before it;
// there is no wrap between 9 and 0. The checks run in that order and the first that fails is
// reported as `Validation` with its English text. Pure; the PIN is never kept or logged.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::adm_users {

// 4 to 6 bytes, each an ASCII digit.
bool is_pin_format(std::string_view pin);

std::expected<void, engine::CoreError> validate_pin(std::string_view pin,
                                                    std::optional<std::string_view> previous);

}  // namespace vilo::core::adm_users
