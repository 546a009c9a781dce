// The record form: what each combination of the screen's state shows, in order, in every look.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/record_form.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

struct FormWindow {
    QWidget window;
    RecordForm* form = new RecordForm;
    std::vector<QString> events;

    FormWindow() {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(form);
        auto* body = new QLabel("Item details go here");
        body->setObjectName("details-body");
        form->set_body(body);
        window.resize(760, 420);
        test::show_window(window);
    }

    RecordFormState state() {
        RecordFormState s;
        s.eyebrow = QString::fromUtf8("Inventory \u203A Items");
        s.title = "Basmati rice 5 kg";
        s.tabs = {{"details", "Details"},
                  {"units", "Units"},
                  {"prices", "Prices"},
                  {"stock", "Stock"},
                  {"history", "History"}};
        s.active_tab = "details";
        s.on_tab = [this](const QString& key) { events.push_back("tab " + key); };
        s.on_save = [this] { events.push_back("save"); };
        s.on_cancel = [this] { events.push_back("cancel"); };
        s.on_reload = [this] { events.push_back("reload"); };
        s.on_overwrite = [this] { events.push_back("overwrite"); };
        return s;
    }

    // Where `part` starts within the form.
    int top(const QWidget* part) const { return part->mapTo(form, QPoint(0, 0)).y(); }
};

TEST(RecordForm, ShowsWhatTheStateAsks) {
    FormWindow f;
    struct Case {
        const char* name;  // also the screenshot's
        std::function<void(RecordFormState&)> change;
        bool chip;
        bool save_enabled;
        bool conflict;
        bool overwrite;
        bool error;
    };
    const std::vector<Case> cases = {
        {"normal", [](RecordFormState&) {}, false, true, false, false, false},
        {"inactive-save-disabled",
         [](RecordFormState& s) {
             s.inactive = true;
             s.save_disabled = true;
         },
         true, false, false, false, false},
        {"conflict-no-overwrite",
         [](RecordFormState& s) {
             s.conflict = FormConflict{"Changed on PC-2", false};
         },
         false, true, true, false, false},
        {"conflict-overwrite",
         [](RecordFormState& s) {
             s.conflict = FormConflict{"Changed on PC-2", true};
         },
         false, true, true, true, false},
        {"error", [](RecordFormState& s) { s.error = "The name is taken"; }, false, true, false,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = f.state();
        c.change(state);
        f.form->set_state(state);
        test::settle();
        test::save_screenshot(f.window, QString("record-form-state-") + c.name);
        EXPECT_EQ(f.form->inactive_chip()->isVisible(), c.chip);
        EXPECT_EQ(f.form->save()->isEnabled(), c.save_enabled);
        EXPECT_TRUE(f.form->cancel()->isEnabled());
        EXPECT_EQ(f.form->conflict()->isVisible(), c.conflict);
        EXPECT_EQ(f.form->reload()->isVisible(), c.conflict);
        EXPECT_EQ(f.form->overwrite()->isVisible(), c.overwrite);
        EXPECT_EQ(f.form->error()->isVisible(), c.error);
    }
}

TEST(RecordForm, PlacesTheConflictThenTheErrorAboveTheTabs) {
    FormWindow f;
    auto state = f.state();
    state.conflict = FormConflict{"Changed on PC-2 at 10:42", true};
    state.error = "The name is taken";
    f.form->set_state(state);
    auto* notice = new QLabel("Counted yesterday");
    notice->setObjectName("screen-notice");
    f.form->set_notice(notice);
    test::settle();
    const std::vector<const QWidget*> order = {f.form->header(),    notice,
                                               f.form->conflict(),  f.form->error(),
                                               f.form->tab_strip(), f.form->body()};
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(f.top(order[i - 1]), f.top(order[i])) << i;
        EXPECT_TRUE(order[i]->isVisible()) << i;
    }
    EXPECT_EQ(f.form->conflict_message()->text(), "Changed on PC-2 at 10:42");
    EXPECT_EQ(f.form->error_message()->text(), "The name is taken");
    f.form->set_notice(nullptr);
    test::flush_deletes();
    EXPECT_EQ(f.form->findChild<QWidget*>("screen-notice"), nullptr);
}

TEST(RecordForm, EveryClickGoesToTheScreen) {
    FormWindow f;
    auto state = f.state();
    state.conflict = FormConflict{"Changed", true};
    f.form->set_state(state);
    for (const auto* name : {"form-save", "form-cancel", "form-conflict-reload",
                             "form-conflict-overwrite", "form-tab-units", "form-tab-details"}) {
        auto* button = f.window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(f.events, (std::vector<QString>{"save", "cancel", "reload", "overwrite", "tab units",
                                              "tab details"}));
    // A disabled Save does nothing.
    state.save_disabled = true;
    f.form->set_state(state);
    QTest::mouseClick(f.form->save(), Qt::LeftButton);
    EXPECT_EQ(f.events.size(), 6u);
}

TEST(RecordForm, AnEmptyTabListStillDrawsTheStripAndNoKeyMatchSelectsNothing) {
    FormWindow f;
    auto state = f.state();
    state.tabs.clear();
    f.form->set_state(state);
    test::settle();
    EXPECT_TRUE(f.form->tab_strip()->isVisible());
    EXPECT_GE(f.form->tab_strip()->height(), 1);
    EXPECT_EQ(test::pixel_at(*f.form->tab_strip(), 10, f.form->tab_strip()->height() - 1),
              test::rgb(current_palette().border));
    state = f.state();
    state.active_tab = "Details";
    f.form->set_state(state);
    for (auto* tab : f.form->tabs()) {
        EXPECT_FALSE(tab->selected());
        EXPECT_EQ(tab->font().weight(), QFont::Normal);
    }
}

class RecordFormLook : public test::LookTest {};

TEST_P(RecordFormLook, DrawsInThePalettesColoursAndScaledTabText) {
    FormWindow f;
    auto state = f.state();
    state.inactive = true;
    state.active_tab = "units";
    state.subtitle = "RICE-5KG";
    state.conflict = FormConflict{"Someone else changed this item on PC-2.", true};
    state.error = "The barcode is already used by another item.";
    f.form->set_state(state);
    test::settle();
    test::save_screenshot(f.window, shot("record-form"));
    const auto& palette = current_palette();

    auto* units = f.window.findChild<FormTabButton*>("form-tab-units");
    auto* details = f.window.findChild<FormTabButton*>("form-tab-details");
    ASSERT_NE(units, nullptr);
    EXPECT_NEAR(units->font().pointSizeF() * 96 / 72, 14.0 * scale() / 100, 1e-9);
    EXPECT_EQ(units->font().weight(), QFont::DemiBold);
    EXPECT_EQ(details->font().weight(), QFont::Normal);
    EXPECT_EQ(test::pixel_at(*units, units->width() / 2, units->height() - 1),
              test::rgb(palette.accent));
    EXPECT_EQ(test::pixel_at(*units, units->width() / 2, units->height() - 2),
              test::rgb(palette.accent));
    EXPECT_EQ(test::window_pixel_at(*details, 2, details->height() - 1), test::rgb(palette.border));
    EXPECT_EQ(test::window_pixel_at(*details, 2, details->height() - 2),
              test::rgb(palette.background));
    EXPECT_EQ(test::pixel_at(*f.form->conflict(), 4, f.form->conflict()->height() / 2),
              test::rgb(tone_of(palette, Tone::Warning).background));
    EXPECT_EQ(f.form->conflict_message()->palette().color(QPalette::WindowText).rgb(),
              test::rgb(tone_of(palette, Tone::Warning).text).rgb());
    EXPECT_EQ(test::pixel_at(*f.form->error(), 4, f.form->error()->height() / 2),
              test::rgb(tone_of(palette, Tone::Danger).background));
    EXPECT_EQ(test::pixel_at(*f.form->inactive_chip(), 6, f.form->inactive_chip()->height() / 2),
              test::rgb(tone_of(palette, Tone::Neutral).background));
    EXPECT_EQ(f.form->save()->text(), "Save");
    EXPECT_EQ(f.form->inactive_chip()->label(), "Inactive");
    // Nothing is cut off.
    for (auto* widget : std::initializer_list<QWidget*>{f.form->save(), f.form->cancel(),
                                                        f.form->reload(), f.form->overwrite(),
                                                        units, details, f.form->inactive_chip()}) {
        EXPECT_GE(widget->width(), widget->sizeHint().width())
            << widget->objectName().toStdString();
        EXPECT_GE(widget->height(), widget->sizeHint().height())
            << widget->objectName().toStdString();
    }
}

VILO_IN_EVERY_LOOK(RecordFormLook);

TEST(RecordForm, TextsFollowTheLanguage) {
    FormWindow f;
    f.form->set_state(f.state());
    ASSERT_TRUE(set_ui_language("en-XA"));
    EXPECT_EQ(f.form->save()->text(), ui_text("form-save"));
    EXPECT_EQ(f.form->overwrite()->text(), ui_text("form-overwrite"));
    EXPECT_NE(f.form->cancel()->text(), "Cancel");
    test::settle();
    test::save_screenshot(f.window, "record-form-en-XA");
    test::reset_ui();
    EXPECT_EQ(f.form->cancel()->text(), "Cancel");
}

}  // namespace
}  // namespace vilo::ui
