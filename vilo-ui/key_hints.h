// The status bar's line of function-key hints, and the action buttons of the hardware list's
// rows.
#pragma once

#include <span>
#include <string_view>

#include <QPushButton>
#include <QString>

#include "vilo-types/id.h"

namespace vilo::ui {

// F1 and F3 always; F2, F4 and F7 only when `workspaces` holds "pos", "sales" or "purchasing"
// (exact text); the texts joined by " · ".
QString status_key_hints(std::span<const QString> workspaces);

// A default-style button named `prefix` + "-" + the id's text, labelled with the message
// `message_key` (again after each language change); the caller adds the click action.
QPushButton* hardware_row_button(const types::Id& id, const QString& prefix,
                                 std::string_view message_key, QWidget* parent = nullptr);

}  // namespace vilo::ui
