// Chip rows: the one-of-several picker of list filters, record tabs and small choice fields.
//
// A row is built once and shows its owner's current key: the chip whose key equals it byte for
// byte is drawn selected (accent border, accent-soft fill, weight 600), every other chip plain
// (border colour, no fill). A click hands the chip's key to the owner, also for the chip
// already selected; the row never changes its own selection: the owner stores the key and
// calls `set_selected`. The owner is held weakly, so a click after it has gone is ignored.
#pragma once

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vilo::ui {

struct ChipEntry {
    QString key;
    QString label;
};

// A button that draws itself and shows whether it is selected: its text with fixed padding
// around it, a pointing hand, reached by Tab but never focused by a click (a click leaves the
// focus in the list or field the user works in). Its font follows the selection and the
// appearance in force.
class ToggleButton : public QAbstractButton {
  public:
    void set_selected(bool selected);
    bool selected() const { return selected_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    ToggleButton(const QString& object_name, const QString& label, QMargins padding,
                 QWidget* parent);
    // The font for the selection state, in the appearance in force.
    virtual QFont font_for(bool selected) const = 0;
    // Takes the font again; a derived constructor calls it once.
    void restyle();
    bool event(QEvent* event) override;

    QRect text_rect() const { return rect().marginsRemoved(padding_); }

  private:
    QMargins padding_;
    bool selected_ = false;
};

// One pill: padding 5 / 12 inside a 1 px border, radius half its height, text 13 px times the
// font scale; selected: accent border, accent-soft fill, weight 600.
class Chip : public ToggleButton {
  public:
    Chip(const QString& object_name, const QString& label, QWidget* parent = nullptr);

    // The size of the text now, in logical pixels.
    double text_px() const;

  protected:
    QFont font_for(bool selected) const override;
    void paintEvent(QPaintEvent* event) override;
};

class ChipRow : public QWidget {
  public:
    // Chips are named `prefix` + "-" + key, in the order of the entries, 8 px apart.
    ChipRow(QString prefix, std::vector<ChipEntry> entries, const QString& selected,
            std::function<void(const QString& key)> on_chip, QWidget* parent = nullptr);

    // New chips for new entries; the selection is kept by key.
    void set_entries(std::vector<ChipEntry> entries);
    void set_selected(const QString& key);
    const QString& selected_key() const { return selected_; }
    // The chip of `key`, or null.
    Chip* chip(const QString& key) const;

  private:
    QString prefix_;
    QString selected_;
    std::vector<Chip*> chips_;
    std::vector<QString> keys_;  // beside chips_
    std::function<void(const QString&)> on_chip_;
};

// A chip row whose clicks reach `owner` through a weak pointer: `on_chip(*owner, key)` while
// the owner lives, nothing once it has gone.
template <class View>
ChipRow* chip_row(const QString& prefix, const QString& selected, std::vector<ChipEntry> entries,
                  View* owner, std::function<void(View&, const QString&)> on_chip,
                  QWidget* parent = nullptr) {
    return new ChipRow(
        prefix, std::move(entries), selected,
        [weak = QPointer<View>(owner), on_chip = std::move(on_chip)](const QString& key) {
            if (weak) {
                on_chip(*weak, key);
            }
        },
        parent);
}

}  // namespace vilo::ui
