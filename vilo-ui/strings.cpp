#include "vilo-ui/strings.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "vilo-ui/globals.h"

namespace vilo::ui {
QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ui_text(std::string_view id) {
    return to_qstring(i18n::localize_message(global<Strings>().localizer, id));
}

QString ui_text_args(std::string_view id, std::span<const i18n::TextArg> args) {
    return to_qstring(i18n::localize_message(global<Strings>().localizer, id, args));
}

bool set_ui_language(std::string_view language) {
    if (!i18n::set_language(global<Strings>().localizer, language)) {
        return false;
    }
    // A widget hands LanguageChange on to its children, so every built widget hears it.
    for (auto* window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
    return true;
}

}  // namespace vilo::ui
