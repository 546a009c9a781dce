// The embedded faces and the system fonts that draw Sinhala and Tamil names.
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QRawFont>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/component_theme.h"
#include "vilo-ui/fonts.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

TEST(Fonts, EveryEmbeddedFaceIsRegisteredWithItsFamilyStyleAndWeight) {
    for (const auto& font : embedded_fonts) {
        SCOPED_TRACE(font.resource);
        const auto family = to_qstring(font.family);
        const auto style = to_qstring(font.style);
        ASSERT_TRUE(QFontDatabase::families().contains(family));
        EXPECT_TRUE(QFontDatabase::styles(family).contains(style));
        EXPECT_EQ(QFontDatabase::weight(family, style), font.weight);
        QFont asked(family);
        asked.setWeight(static_cast<QFont::Weight>(font.weight));
        const QFontInfo used(asked);
        EXPECT_EQ(used.family(), family);
        EXPECT_EQ(used.weight(), font.weight);
    }
}

bool draws(const QString& family, const QString& text) {
    const auto raw = QRawFont::fromFont(QFont(family));
    for (const auto c : text.toUcs4()) {
        // Vowel signs and the virama are drawn by the same face as their consonant.
        if (!raw.supportsCharacter(c)) {
            return false;
        }
    }
    return raw.isValid();
}

TEST(Fonts, SinhalaAndTamilNamesHaveAFamilyThatDrawsThem) {
    struct Case {
        QFontDatabase::WritingSystem system;
        QString name;
    };
    const std::vector<Case> cases = {
        {QFontDatabase::Sinhala,
         QString::fromUtf8(
             "\u0DC3\u0DD4\u0DB1\u0DD2\u0DBD\u0DCA \u0DB4\u0DD9\u0DBB\u0DDA\u0DBB\u0DCF")},
        {QFontDatabase::Tamil, QString::fromUtf8("\u0BAE\u0BC1\u0BB0\u0BC1\u0B95\u0BA9\u0BCD "
                                                 "\u0B9A\u0BC6\u0BB2\u0BCD\u0BB5\u0BAE\u0BCD")},
    };
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString found;
        for (const auto& family : QFontDatabase::families(c.system)) {
            if (draws(family, c.name)) {
                found = family;
                break;
            }
        }
        ASSERT_FALSE(found.isEmpty()) << "no family draws it";
        auto* label = new QLabel(c.name, &window);
        label->setFont(font_at_px(found, 20));
        row->addWidget(label);
    }
    window.show();
    test::save_screenshot(window, "fonts-sinhala-tamil");
}

}  // namespace
}  // namespace vilo::ui
