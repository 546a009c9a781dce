#include "vilo-ui/component_theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "vilo-ui/fonts.h"
#include "vilo-ui/globals.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QString css(std::uint32_t rgb) {
    return colour(rgb).name();
}

QPalette qt_palette(const Palette& p) {
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, std::uint32_t rgb) {
        palette.setColor(QPalette::All, role, colour(rgb));
    };
    set(QPalette::Window, p.background);
    set(QPalette::WindowText, p.text);
    set(QPalette::Base, p.surface);
    set(QPalette::AlternateBase, p.surface_alt);
    set(QPalette::ToolTipBase, p.surface);
    set(QPalette::ToolTipText, p.text);
    set(QPalette::PlaceholderText, p.text_muted);
    set(QPalette::Text, p.text);
    set(QPalette::Button, p.surface);
    set(QPalette::ButtonText, p.text);
    set(QPalette::BrightText, 0xffffff);
    set(QPalette::Light, p.surface);
    set(QPalette::Midlight, p.surface_alt);
    set(QPalette::Mid, p.border);
    set(QPalette::Dark, p.border_strong);
    set(QPalette::Shadow, p.shade);
    set(QPalette::Highlight, p.accent);
    set(QPalette::HighlightedText, 0xffffff);
    set(QPalette::Link, p.link);
    set(QPalette::LinkVisited, p.link);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, colour(p.text_muted));
    }
    return palette;
}

double logical_dpi() {
    const auto* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QFont font_at_px(const QString& family, double px) {
    QFont font(family);
    font.setPointSizeF(px * 72.0 / logical_dpi());
    return font;
}

QString component_style_sheet(const Palette& p, std::uint16_t font_scale) {
    // Controls grow with the text; their padding follows the scale so larger text never
    // touches the borders.
    const int pad_v = (5 * font_scale + 50) / 100;
    const int pad_h = (10 * font_scale + 50) / 100;
    return QString(R"(
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: %1; color: %2; border: 1px solid %3; border-radius: 8px;
    padding: %4px %5px; selection-background-color: %6; selection-color: #ffffff;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus,
QDoubleSpinBox:focus, QDateEdit:focus { border-color: %7; }
QLineEdit:disabled, QComboBox:disabled { background: %8; color: %9; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;
    width: 20px; border: none; }
QComboBox::down-arrow { image: url(:/vilo/ui/select-arrow-%14.svg); width: 12px; height: 12px; }
QPushButton {
    background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: %4px %10px;
}
QPushButton:hover { background: %11; }
QPushButton:disabled { color: %9; }
QPushButton[primary="true"] { background: %6; color: #ffffff; border-color: %6; }
QPushButton[primary="true"]:hover { background: %12; border-color: %12; }
QPushButton[primary="true"]:disabled { background: %3; color: %9; border-color: %3; }
QLabel[link="true"] { color: %7; }
QToolTip { background: %1; color: %2; border: 1px solid %13; border-radius: 8px; }
)")
        .arg(css(p.surface), css(p.text), css(p.border_strong))
        .arg(pad_v)
        .arg(pad_h)
        .arg(css(p.accent), css(p.link), css(p.surface_sunken), css(p.text_muted))
        .arg(pad_h + 4)
        .arg(css(p.surface_alt), css(p.accent_hover), css(p.border))
        .arg(css(p.text_muted).mid(1));
}

void apply_component_theme(const Palette& palette, std::uint16_t font_scale) {
    ComponentTheme theme{
        .palette = palette,
        .base_text_px = 14.0 * font_scale / 100.0,
        .corner_radius = 8,
        .font_family = to_qstring(sans_family),
        .mono_family = to_qstring(mono_family),
        .style_sheet = component_style_sheet(palette, font_scale),
    };
    QApplication::setPalette(qt_palette(palette));
    QApplication::setFont(font_at_px(theme.font_family, theme.base_text_px));
    // Setting the sheet re-polishes every widget; each window is then redrawn.
    qApp->setStyleSheet(theme.style_sheet);
    for (auto* window : QApplication::topLevelWidgets()) {
        window->update();
    }
    install_global(std::move(theme));
}

}  // namespace vilo::ui
