#include "ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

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

void reset_ui() {
    set_ui_language("en");
    apply_appearance(ThemeMode::Light, 100, false);
}

}  // namespace vilo::ui::test
