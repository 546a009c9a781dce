// The PIN rule's three tests.

#include "vilo-core/adm_users/pin_rule.h"

namespace vilo::core::adm_users {

bool is_pin_format(std::string_view pin) {
    if (pin.size() < 4 || pin.size() > 6) {
        return false;
    }
    for (char c : pin) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::expected<void, engine::CoreError> validate_pin(std::string_view pin,
                                                    std::optional<std::string_view> previous) {
    if (!is_pin_format(pin)) {
        return std::unexpected(engine::CoreError::validation("PIN must be 4 to 6 digits"));
    }
    if (previous && *previous == pin) {
        return std::unexpected(engine::CoreError::validation("the new PIN must be different"));
    }
    bool same = true;
    bool rising = true;
    bool falling = true;
    for (std::size_t i = 1; i < pin.size(); ++i) {
        same = same && pin[i] == pin[i - 1];
        rising = rising && pin[i] == pin[i - 1] + 1;
        falling = falling && pin[i] == pin[i - 1] - 1;
    }
    if (same || rising || falling) {
        return std::unexpected(engine::CoreError::validation("this PIN is too easy to guess"));
    }
    return {};
}

}  // namespace vilo::core::adm_users
