// Selects: a drop-down over a list of `Opt` whose list the user can search by typing. It shows
// each option's label and reports the chosen option's value; values are matched byte for byte,
// and where two options share a value the first is chosen.
#pragma once

#include <optional>
#include <vector>

#include <QComboBox>
#include <QString>

namespace vilo::ui {

struct Opt {
    QString value;  // what the screen stores or sends; empty for a "none" option
    QString label;

    friend bool operator==(const Opt&, const Opt&) = default;
};

class ChoiceSelect : public QComboBox {
  public:
    explicit ChoiceSelect(QWidget* parent = nullptr);

    // New options; the chosen value stays chosen when an option still has it.
    void set_choices(std::vector<Opt> options);
    // The chosen option's value; none when nothing is chosen.
    std::optional<QString> value() const;
    // Chooses the first option with exactly this value; nothing when no option has it.
    void set_value(const QString& value);
    const std::vector<Opt>& options() const { return options_; }

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int index_of(const QString& value) const;
    // Typed text that names no option gives way to the chosen option's label again.
    void settle_typed_text();

    std::vector<Opt> options_;
};

// A select over `options` with the first option of value `initial` chosen, or none.
ChoiceSelect* choice_select(std::vector<Opt> options, const std::optional<QString>& initial,
                            QWidget* parent = nullptr);

}  // namespace vilo::ui
