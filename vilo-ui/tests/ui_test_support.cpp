#include "ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui::test {
namespace {

class UiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + VILO_UI_TEST_DIR "/offscreen.json");
        app_ = new QApplication(argc_, argv_);
        init_ui_globals();
    }

  private:
    int argc_ = 1;
    char name_[16] = "vilo-ui-tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

QString screenshot_dir() {
    return QStringLiteral(VILO_SCREENSHOT_DIR);
}

void save_screenshot(QWidget& widget, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(screenshot_dir()));
    const auto path = screenshot_dir() + "/" + name + ".png";
    EXPECT_TRUE(widget.grab().save(path, "PNG")) << path.toStdString();
}

QColor pixel_at(QWidget& widget, int x, int y) {
    return widget.grab().toImage().pixelColor(x, y);
}

QColor window_pixel_at(QWidget& part, int x, int y) {
    const auto at = part.mapTo(part.window(), QPoint(x, y));
    return pixel_at(*part.window(), at.x(), at.y());
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void flush_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void reset_ui() {
    set_ui_language("en");
    apply_appearance(ThemeMode::Light, 100, false);
}

QColor rgb(std::uint32_t value) {
    return QColor::fromRgb(static_cast<QRgb>(value));
}

std::vector<Look> looks() {
    return {{false, 100}, {false, 130}, {true, 100}, {true, 130}};
}

std::string look_name(const Look& look) {
    return (look.dark ? "dark-" : "light-") + std::to_string(look.scale);
}

void show_window(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void LookTest::SetUp() {
    apply_appearance(GetParam().dark ? ThemeMode::Dark : ThemeMode::Light, GetParam().scale, false);
}

void LookTest::TearDown() {
    reset_ui();
}

QString LookTest::shot(const QString& name) const {
    return name + "-" + QString::fromStdString(look_name(GetParam()));
}

}  // namespace vilo::ui::test
