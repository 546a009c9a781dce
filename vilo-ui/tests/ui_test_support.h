// The UI tests' application: Qt's offscreen platform with one 1920 x 1080 screen at 96 DPI,
// the UI globals installed (Fusion, the embedded fonts, texts, light theme), and screenshots
// written as PNG into the build's test-screenshots folder.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vilo::ui::test {

// Where `save_screenshot` writes.
QString screenshot_dir();

// Grabs the widget as it is drawn now and writes <name>.png; fails the test when it cannot.
void save_screenshot(QWidget& widget, const QString& name);

// The colour of the drawn pixel at (x, y) of the widget.
QColor pixel_at(QWidget& widget, int x, int y);

// Back to the start-up state: English, light, scale 100, no touch layout.
void reset_ui();

}  // namespace vilo::ui::test
