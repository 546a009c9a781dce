// Toasts: short notices over a window's content, each a label of its own that goes after four
// seconds. The layer lies over the whole window and lets every click through.
#pragma once

#include <QLabel>
#include <QWidget>

namespace vilo::ui {

class ToastLayer final : public QWidget {
  public:
    static constexpr int lifetime_ms = 4000;

    explicit ToastLayer(QWidget* window, int lifetime = lifetime_ms);

    // The layer of the window `widget` lies in, through the dialogs above it; null if none.
    static ToastLayer* of(const QWidget* widget);

    // Shows `text` under a fresh id; the label is named "toast-<id>".
    int show_toast(const QString& text);
    // The label of a toast still shown, or null.
    QLabel* toast(int id) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int lifetime_;
    int next_id_ = 1;
};

// Shows a toast in the window of `widget`; answers the id, or 0 when the window has no layer.
int show_toast(const QWidget* widget, const QString& text);

}  // namespace vilo::ui
