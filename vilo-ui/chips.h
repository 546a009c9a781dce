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

// One pill: padding 5 / 12, border 1, radius half its height, text 13 px times the font scale.
class Chip : public QAbstractButton {
  public:
    Chip(const QString& object_name, const QString& label, QWidget* parent = nullptr);

    void set_selected(bool selected);
    bool selected() const { return selected_; }
    // The size of the text now, in logical pixels.
    double text_px() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void restyle();

    bool selected_ = false;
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
