#include "vilo-ui/choice.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>

namespace vilo::ui {

ChoiceSelect::ChoiceSelect(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // The completer's index belongs to its filtered proxy: find the row by label.
                setCurrentIndex(
                    findText(index.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
            });
    setCurrentIndex(-1);
}

void ChoiceSelect::set_choices(std::vector<Opt> options) {
    const auto chosen = value();
    {
        const QSignalBlocker block(this);
        clear();
        options_ = std::move(options);
        for (const auto& option : options_) {
            addItem(option.label, option.value);
        }
    }
    setCurrentIndex(chosen ? index_of(*chosen) : -1);
}

std::optional<QString> ChoiceSelect::value() const {
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(options_.size())) {
        return std::nullopt;
    }
    return options_[static_cast<std::size_t>(index)].value;
}

void ChoiceSelect::set_value(const QString& value) {
    setCurrentIndex(index_of(value));
}

int ChoiceSelect::index_of(const QString& value) const {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ChoiceSelect::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Not while the completer's list or another window has the focus for a moment.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        settle_typed_text();
    }
}

void ChoiceSelect::settle_typed_text() {
    const int typed = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (typed >= 0) {
        setCurrentIndex(typed);
        return;
    }
    lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

ChoiceSelect* choice_select(std::vector<Opt> options, const std::optional<QString>& initial,
                            QWidget* parent) {
    auto* select = new ChoiceSelect(parent);
    select->set_choices(std::move(options));
    select->setCurrentIndex(-1);
    if (initial) {
        select->set_value(*initial);
    }
    return select;
}

}  // namespace vilo::ui
