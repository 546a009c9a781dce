// The small builders the detail panels of the sales, credit-note, cheque, supplier-payment,
// customer, enquiry and receive-payment screens are drawn from: label and value rows, totals
// rows, section cards, column headers, inputs and the credit note's settlement chips.
//
// Sizes are fixed logical pixels: neither widths nor the few text sizes set here follow the
// font scale. Colours come from the palette in force and follow an appearance change; texts
// given as message ids follow a language change. Text inputs declare the "Input" key context.
#pragma once

#include <functional>
#include <string_view>

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "vilo-ui/chips.h"
#include "vilo-ui/style.h"

namespace vilo::app::common {

// 8 apart: the label in a 120 px box in text_secondary, then the value.
QWidget* label_value_row(const QString& label, const QString& value, QWidget* parent = nullptr);

// 13 px text spread to both ends: the label in text_muted, then the value.
QWidget* spread_row(const QString& label, const QString& value, QWidget* parent = nullptr);

// Spread to both ends, 16 apart, weight 600 throughout when `bold`: the label, then the value
// in a box named `element_id` in IBM Plex Mono.
QWidget* total_row(const QString& label, const QString& element_id, QWidget* value, bool bold,
                   QWidget* parent = nullptr);

// A card named `element_id`: a column 8 apart, padding 16, 1 px border, radius 12, surface.
ui::Box* section_card(const QString& element_id, QWidget* parent = nullptr);

// A `width` px box with the message in 12 px text_muted.
QWidget* column_header_cell(std::string_view message_id, int width, QWidget* parent = nullptr);

// 12 apart: the message in a 160 px box, then the value.
QWidget* wide_label_row(std::string_view message_id, const QString& value,
                        QWidget* parent = nullptr);

// 8 apart: the message in a 140 px box in text_secondary, then the value; built but not shown
// when the value is empty or only white space.
QWidget* optional_field_row(std::string_view message_id, const QString& value,
                            QWidget* parent = nullptr);

// Centred, 6 apart: the label, then the input in a 120 px box named `element_id`.
QWidget* labelled_input_row(QWidget* label, const QString& element_id, QLineEdit* input,
                            QWidget* parent = nullptr);

// The input in a 160 px box named `element_id`.
QWidget* input_box(const QString& element_id, QLineEdit* input, QWidget* parent = nullptr);

// A box named `element_id` holding the input when `editable`, else `other`; the one not used
// is deleted.
QWidget* input_or_element_cell(bool editable, const QString& element_id, QLineEdit* input,
                               QWidget* other, QWidget* parent = nullptr);

// A chip named and labelled by "sal-cn-settle-" + `option_name`, selected when `selected`; a
// click hands `option_value` to `set_choice`, which stores it as the editor's settlement
// choice and shows it.
ui::Chip* settle_choice_chip(std::string_view option_name, const QString& option_value,
                             bool selected, std::function<void(const QString&)> set_choice,
                             QWidget* parent = nullptr);

// A single-line text input holding `initial`.
QLineEdit* new_text_input(const QString& initial, QWidget* parent = nullptr);

QString input_text(const QLineEdit& input);

}  // namespace vilo::app::common
