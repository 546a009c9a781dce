#include "vilo-ui/theme.h"

#include <algorithm>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

#include "vilo-ui/component_theme.h"
#include "vilo-ui/fonts.h"
#include "vilo-ui/globals.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
std::shared_ptr<const SystemAppearance> read_platform_appearance() {
    const auto window = QGuiApplication::palette().color(QPalette::Window);
    return std::make_shared<FixedAppearance>(window.lightnessF() < 0.5);
}

void init_ui_globals() {
    // The desktop's palette, before the program's own replaces it.
    if (!has_global<SystemAppearanceSource>()) {
        install_global(SystemAppearanceSource{read_platform_appearance()});
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    register_embedded_fonts();
    install_global(Strings{i18n::build_localizer()});
    install_global(ViloTheme{});
    apply_component_theme(light_palette(), 100);
}

const ViloTheme& current_theme() {
    return global<ViloTheme>();
}

const Palette& current_palette() {
    return palette_for(current_theme().dark);
}

ToneColors tone_colors(Tone tone) {
    return tone_of(current_palette(), tone);
}

void apply_appearance(ThemeMode mode, int font_scale, bool touch_layout) {
    const auto scale = static_cast<std::uint16_t>(std::clamp(font_scale, 100, 130));
    bool dark = mode == ThemeMode::Dark;
    if (mode == ThemeMode::System) {
        dark = global<SystemAppearanceSource>().appearance->is_dark();
    }
    install_global(ViloTheme{scale, mode, dark, touch_layout});
    apply_component_theme(palette_for(dark), scale);
    // A widget may build or delete others while it restyles; the ones gone meanwhile are
    // skipped.
    QList<QPointer<QWidget>> widgets;
    for (auto* widget : QApplication::allWidgets()) {
        widgets.append(widget);
    }
    for (const auto& widget : widgets) {
        if (widget) {
            QEvent change(appearance_change_event());
            QCoreApplication::sendEvent(widget, &change);
        }
    }
}

QEvent::Type appearance_change_event() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

double scaled_text_px(double design_px) {
    return design_px * current_theme().font_scale / 100.0;
}

}  // namespace vilo::ui
