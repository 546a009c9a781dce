// The UI's texts: the `Strings` global owns the UI's one localizer, and views read every text
// through `ui_text` while they build or retranslate themselves.
//
// Only the UI thread reads `Strings`; a task that needs texts elsewhere copies the current
// language and builds its own localizer.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include <QString>

#include "vilo-i18n/localizer.h"

namespace vilo::ui {

struct Strings {
    static constexpr std::string_view global_name = "Strings";
    i18n::Localizer localizer;
};

// UTF-8 text as a QString.
QString to_qstring(std::string_view text);

// The message in the UI's current language; an unknown id gives the id.
QString ui_text(std::string_view id);

QString ui_text_args(std::string_view id, std::span<const i18n::TextArg> args);

inline QString ui_text_args(std::string_view id, std::initializer_list<i18n::TextArg> args) {
    return ui_text_args(id, std::span<const i18n::TextArg>(args.begin(), args.size()));
}

// Switches the UI's language when a bundle exists for it, then sends Qt's LanguageChange
// event through every window so built widgets retranslate. Answers false and changes nothing
// for an unknown language.
bool set_ui_language(std::string_view language);

}  // namespace vilo::ui
