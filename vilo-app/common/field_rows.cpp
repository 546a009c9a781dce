#include "vilo-app/common/field_rows.h"

#include <string>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "vilo-ui/keys.h"
#include "vilo-ui/strings.h"

namespace vilo::app::common {
namespace {

using ui::Palette;
using ui::Text;
using ui::TextStyle;

QHBoxLayout* row_layout(QWidget* row, int gap) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    return layout;
}

// A box of a fixed width holding one widget.
QWidget* fixed_box(int width, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedWidth(width);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

Text* value_text(const QString& value) {
    auto* text = new Text(value, {});
    text->setWordWrap(true);
    return text;
}

// A `width` px box named `element_id` holding the input.
QWidget* named_input_box(int width, const QString& element_id, QLineEdit* input, QWidget* parent) {
    auto* box = fixed_box(width, input, parent);
    box->setObjectName(element_id);
    return box;
}

const TextStyle secondary{.colour = ui::palette_color(&Palette::text_secondary)};

// `message_id`'s text in a `width` px box, then the value, `gap` apart.
QWidget* message_row(std::string_view message_id, const QString& value, int width, int gap,
                     const TextStyle& label_style, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = row_layout(row, gap);
    layout->addWidget(fixed_box(width, Text::message(message_id, label_style), row));
    layout->addWidget(value_text(value), 1);
    return row;
}

}  // namespace

QWidget* label_value_row(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = row_layout(row, 8);
    layout->addWidget(fixed_box(120, new Text(label, secondary), row));
    layout->addWidget(value_text(value), 1);
    return row;
}

QWidget* spread_row(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = row_layout(row, 0);
    layout->addWidget(new Text(
        label, {.px = 13, .scaled = false, .colour = ui::palette_color(&Palette::text_muted)}));
    layout->addStretch();
    layout->addWidget(new Text(value, {.px = 13, .scaled = false}));
    return row;
}

QWidget* total_row(const QString& label, const QString& element_id, QWidget* value, bool bold,
                   QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = row_layout(row, 16);
    const int weight = bold ? 600 : 0;
    auto* label_text = new Text(label, {.weight = weight});
    layout->addWidget(label_text);
    layout->addStretch();
    auto* box = new QWidget(row);
    box->setObjectName(element_id);
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    value->setParent(box);
    box_layout->addWidget(value);
    layout->addWidget(box);
    // The value's font is the row's: monospace, bold with the row. A text keeps this style
    // through appearance changes; any other widget takes the font once.
    const TextStyle value_style{.weight = weight, .mono = true};
    if (auto* text = dynamic_cast<Text*>(value)) {
        text->set_style(value_style);
    } else {
        value->setFont(ui::text_font(value_style));
    }
    return row;
}

ui::Box* section_card(const QString& element_id, QWidget* parent) {
    auto* card = new ui::Box({.fill = ui::palette_color(&Palette::surface),
                              .border = ui::palette_color(&Palette::border),
                              .radius = 12},
                             parent);
    card->setObjectName(element_id);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    return card;
}

QWidget* column_header_cell(std::string_view message_id, int width, QWidget* parent) {
    auto* text = Text::message(
        message_id, {.px = 12, .scaled = false, .colour = ui::palette_color(&Palette::text_muted)});
    return fixed_box(width, text, parent);
}

QWidget* wide_label_row(std::string_view message_id, const QString& value, QWidget* parent) {
    return message_row(message_id, value, 160, 12, {}, parent);
}

QWidget* optional_field_row(std::string_view message_id, const QString& value, QWidget* parent) {
    auto* row = message_row(message_id, value, 140, 8, secondary, parent);
    row->setHidden(value.trimmed().isEmpty());
    return row;
}

QWidget* labelled_input_row(QWidget* label, const QString& element_id, QLineEdit* input,
                            QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = row_layout(row, 6);
    label->setParent(row);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addWidget(named_input_box(120, element_id, input, row), 0, Qt::AlignVCenter);
    layout->addStretch();
    return row;
}

QWidget* input_box(const QString& element_id, QLineEdit* input, QWidget* parent) {
    return named_input_box(160, element_id, input, parent);
}

QWidget* input_or_element_cell(bool editable, const QString& element_id, QLineEdit* input,
                               QWidget* other, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(element_id);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* shown = editable ? static_cast<QWidget*>(input) : other;
    QWidget* unused = editable ? other : static_cast<QWidget*>(input);
    shown->setParent(box);
    layout->addWidget(shown);
    delete unused;
    return box;
}

ui::Chip* settle_choice_chip(std::string_view option_name, const QString& option_value,
                             bool selected, std::function<void(const QString&)> set_choice,
                             QWidget* parent) {
    const auto id = "sal-cn-settle-" + std::string(option_name);
    auto* chip = new ui::Chip(ui::to_qstring(id), {}, parent);
    chip->set_selected(selected);
    ui::keep_refreshed(chip, [chip, id] { chip->setText(ui::ui_text(id)); });
    QObject::connect(
        chip, &QAbstractButton::clicked, chip,
        [option_value, set_choice = std::move(set_choice)] { set_choice(option_value); });
    return chip;
}

QLineEdit* new_text_input(const QString& initial, QWidget* parent) {
    auto* input = new QLineEdit(parent);
    input->setText(initial);
    ui::set_key_context(input, ui::to_qstring(ui::input_context));
    return input;
}

QString input_text(const QLineEdit& input) {
    return input.text();
}

}  // namespace vilo::app::common
