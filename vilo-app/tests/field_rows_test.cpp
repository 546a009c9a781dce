// The detail panels' field rows: fixed sizes, palette colours in every look, the optional row,
// totals, settlement chips and text inputs.
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "vilo-app/common/field_rows.h"
#include "vilo-ui/keys.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/tests/ui_test_support.h"
#include "vilo-ui/theme.h"

namespace vilo::app::common {
namespace {

using ui::test::rgb;

// The first direct child label of `row`'s boxes, depth first.
QLabel* label_in(QWidget* row, int index) {
    return row->findChildren<QLabel*>()[index];
}

class FieldRows : public ui::test::LookTest {};

TEST_P(FieldRows, KeepTheirFixedSizesAndTakeThePalettesColours) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    auto* card = section_card("doc-totals");
    auto* card_column = static_cast<QVBoxLayout*>(card->layout());
    auto* supplier = label_value_row("Supplier", "Lanka Foods (Pvt) Ltd");
    auto* subtotal = spread_row("Subtotal", "12,450.00");
    auto* total = total_row("Total", "doc-total", new ui::Text("12,450.00", {}), true);
    auto* discount = total_row("Discount", "doc-discount", new ui::Text("0.00", {}), false);
    auto* phone = wide_label_row("cus-col-phone", "077 123 4567");
    auto* note = optional_field_row("crm-enq-close-note", "Asked for a bulk price");
    auto* blank = optional_field_row("crm-enq-close-note", "   ");
    auto* zero = optional_field_row("crm-enq-close-note", "0");
    auto* header = column_header_cell("sal-col-qty", 90);
    auto* amount = new_text_input("1,000.00");
    auto* pay = input_box("rp-amount", amount);
    auto* search_label = new ui::Text("Search", {});
    auto* search = labelled_input_row(search_label, "sal-list-search", new_text_input(""));
    for (auto* row : std::initializer_list<QWidget*>{supplier, subtotal, total, discount, phone,
                                                     note, blank, zero, header, pay, search}) {
        card_column->addWidget(row);
    }
    column->addWidget(card);
    column->addStretch();
    window.resize(520, 480);
    ui::test::show_window(window);
    ui::test::settle();
    ui::test::save_screenshot(window, shot("field-rows"));
    const auto& palette = ui::current_palette();

    // Fixed widths and gaps, whatever the scale.
    EXPECT_EQ(label_in(supplier, 0)->parentWidget()->width(), 120);
    EXPECT_EQ(label_in(phone, 0)->parentWidget()->width(), 160);
    EXPECT_EQ(label_in(note, 0)->parentWidget()->width(), 140);
    EXPECT_EQ(header->width(), 90);
    EXPECT_EQ(pay->width(), 160);
    EXPECT_EQ(pay->objectName(), "rp-amount");
    EXPECT_EQ(window.findChild<QWidget*>("sal-list-search")->width(), 120);
    EXPECT_EQ(supplier->layout()->spacing(), 8);
    EXPECT_EQ(phone->layout()->spacing(), 12);
    EXPECT_EQ(total->layout()->spacing(), 16);
    EXPECT_EQ(search->layout()->spacing(), 6);
    // Colours of the palette in force.
    EXPECT_EQ(label_in(supplier, 0)->palette().color(QPalette::WindowText).rgb(),
              rgb(palette.text_secondary).rgb());
    EXPECT_EQ(label_in(subtotal, 0)->palette().color(QPalette::WindowText).rgb(),
              rgb(palette.text_muted).rgb());
    EXPECT_EQ(label_in(header, 0)->palette().color(QPalette::WindowText).rgb(),
              rgb(palette.text_muted).rgb());
    EXPECT_EQ(ui::test::pixel_at(*card, card->width() / 2, 0), rgb(palette.border));
    EXPECT_EQ(ui::test::pixel_at(*card, card->width() / 2, 4), rgb(palette.surface));
    // The few text sizes set here stay put at any scale.
    EXPECT_NEAR(label_in(subtotal, 0)->font().pointSizeF() * 96 / 72, 13, 1e-9);
    EXPECT_NEAR(label_in(header, 0)->font().pointSizeF() * 96 / 72, 12, 1e-9);
    // Totals: the value in IBM Plex Mono, bold with its row.
    auto* total_value = window.findChild<QWidget*>("doc-total")->findChild<QLabel*>();
    EXPECT_EQ(QFontInfo(total_value->font()).family(), "IBM Plex Mono");
    EXPECT_EQ(total_value->font().weight(), QFont::DemiBold);
    EXPECT_EQ(label_in(total, 0)->font().weight(), QFont::DemiBold);
    auto* discount_value = window.findChild<QWidget*>("doc-discount")->findChild<QLabel*>();
    EXPECT_EQ(QFontInfo(discount_value->font()).family(), "IBM Plex Mono");
    EXPECT_EQ(discount_value->font().weight(), QFont::Normal);
    // Blank optional rows are built but not shown.
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(blank->isVisible());
    EXPECT_TRUE(zero->isVisible());
    EXPECT_EQ(label_in(zero, 1)->text(), "0");
}

VILO_IN_EVERY_LOOK(FieldRows);

TEST(FieldRows, MessagesAreLookedUpAndFollowTheLanguage) {
    auto* header = column_header_cell("sal-col-qty", 90);
    auto* missing = column_header_cell("no-such-column-id", 90);
    auto* row = wide_label_row("cus-col-phone", "077");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    for (auto* widget : {header, missing, row}) {
        column->addWidget(widget);
    }
    window.show();
    EXPECT_EQ(label_in(header, 0)->text(), ui::ui_text("sal-col-qty"));
    EXPECT_EQ(label_in(missing, 0)->text(), "no-such-column-id");
    ASSERT_TRUE(ui::set_ui_language("en-XA"));
    EXPECT_EQ(label_in(row, 0)->text(), ui::ui_text("cus-col-phone"));
    ui::test::reset_ui();
    EXPECT_EQ(label_in(row, 0)->text(), ui::ui_text("cus-col-phone"));
}

TEST(FieldRows, SettlementChipsHandTheirValueToTheSetter) {
    QWidget editor;
    QString choice = "apply";
    std::vector<ui::Chip*> chips;
    auto* row = new QHBoxLayout(&editor);
    for (const auto& [name, value] : std::vector<std::pair<std::string_view, QString>>{
             {"apply", "apply"}, {"keep", "keep"}, {"refund", "refund"}}) {
        chips.push_back(settle_choice_chip(
            name, value, value == choice, [&choice, &chips](const QString& picked) {
                choice = picked;
                for (auto* chip : chips) {
                    chip->set_selected(chip->objectName().endsWith(picked));
                }
            }));
        row->addWidget(chips.back());
    }
    ui::test::show_window(editor);
    EXPECT_EQ(chips[0]->objectName(), "sal-cn-settle-apply");
    EXPECT_EQ(chips[0]->text(), "Apply to invoice");
    EXPECT_EQ(chips[2]->text(), "Refund now");
    EXPECT_TRUE(chips[0]->selected());
    QTest::mouseClick(chips[2], Qt::LeftButton);
    EXPECT_EQ(choice, "refund");
    EXPECT_TRUE(chips[2]->selected());
    EXPECT_FALSE(chips[0]->selected());
    ui::test::save_screenshot(editor, "settle-chips");
}

TEST(FieldRows, TextInputsHoldTheirTextAndDeclareTheInputContext) {
    std::unique_ptr<QLineEdit> input(new_text_input("INV-0042"));
    EXPECT_EQ(input_text(*input), "INV-0042");
    input->setText("INV-0043");
    EXPECT_EQ(input_text(*input), "INV-0043");
    EXPECT_EQ(ui::key_context(input.get()), "Input");
    auto* shown = new QLabel("12.00");
    auto* dropped = new_text_input("x");
    QPointer<QLineEdit> watch(dropped);
    std::unique_ptr<QWidget> cell(input_or_element_cell(false, "line-qty-3", dropped, shown));
    EXPECT_EQ(cell->objectName(), "line-qty-3");
    EXPECT_EQ(shown->parentWidget(), cell.get());
    EXPECT_TRUE(watch.isNull());
    auto* editable = new_text_input("3");
    std::unique_ptr<QWidget> edit_cell(
        input_or_element_cell(true, "line-qty-4", editable, new QLabel("3")));
    EXPECT_EQ(editable->parentWidget(), edit_cell.get());
}

}  // namespace
}  // namespace vilo::app::common
