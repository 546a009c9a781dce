// The UI tests' application: Qt's offscreen platform with one 1920 x 1080 screen at 96 DPI,
// the UI globals installed (Fusion, the embedded fonts, texts, light theme), and screenshots
// written as PNG into the build's test-screenshots folder.
//
// Widget tests run in each of four looks (light and dark, at scale 100 and 130): a `LookTest`
// applies its look before the test and the start-up look after it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace vilo::ui::test {

// Where `save_screenshot` writes.
QString screenshot_dir();

// Grabs the widget as it is drawn now and writes <name>.png; fails the test when it cannot.
void save_screenshot(QWidget& widget, const QString& name);

// The colour of the drawn pixel at (x, y) of the widget.
QColor pixel_at(QWidget& widget, int x, int y);

// The colour of the drawn pixel at (x, y) of `part`, grabbed as part of its window, so what
// lies under it shows where it paints nothing.
QColor window_pixel_at(QWidget& part, int x, int y);

// Lets posted layout requests and shows run, as the event loop would between two frames: a
// change in one widget's size reaches the layouts around it one posted event at a time.
void settle();

// Deletes the widgets that were handed to deleteLater, as the event loop would.
void flush_deletes();

// Back to the start-up state: English, light, scale 100, no touch layout.
void reset_ui();

QColor rgb(std::uint32_t value);

struct Look {
    bool dark;
    int scale;
};

// Light and dark, each at 100 and 130.
std::vector<Look> looks();

// "light-100", "dark-130", ...
std::string look_name(const Look& look);

// A look in test names and failures by its name.
inline void PrintTo(const Look& look, std::ostream* out) {
    *out << look_name(look);
}

// Shows `window` and waits until it is exposed and active.
void show_window(QWidget& window);

class LookTest : public ::testing::TestWithParam<Look> {
  protected:
    void SetUp() override;
    void TearDown() override;
    // "<name>-<look>".
    QString shot(const QString& name) const;
    bool dark() const { return GetParam().dark; }
    int scale() const { return GetParam().scale; }
};

}  // namespace vilo::ui::test

// Runs every test of the LookTest suite `suite` in the four looks.
// QString in test failures as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// QColor as #rrggbb.
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name().toStdString();
}

#define VILO_IN_EVERY_LOOK(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Looks, suite, ::testing::ValuesIn(::vilo::ui::test::looks()), \
                             [](const auto& info) {                                        \
                                 auto name = ::vilo::ui::test::look_name(info.param);      \
                                 std::replace(name.begin(), name.end(), '-', '_');         \
                                 return name;                                              \
                             })
