#include "vilo-ui/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "vilo-types/fatal.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

void register_font(const EmbeddedFont& font) {
    const int id = QFontDatabase::addApplicationFont(to_qstring(font.resource));
    const auto family = to_qstring(font.family);
    const auto style = to_qstring(font.style);
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family) ||
        !QFontDatabase::styles(family).contains(style) ||
        QFontDatabase::weight(family, style) != font.weight) {
        types::fatal("embedded fonts are valid");
    }
}

}  // namespace

void register_embedded_fonts() {
    static const bool registered = [] {
        for (const auto& font : embedded_fonts) {
            register_font(font);
        }
        return true;
    }();
    (void)registered;
}

}  // namespace vilo::ui
