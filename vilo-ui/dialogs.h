// The dialog stack of a window's root layer. Dialogs open window-modal with `open()`, each
// above the one before, and never with `exec()`: a nested event loop would run store replies
// and timers inside the handler that opened the dialog.
//
// A dialog of the stack lies in the window's root layer: the bindings of the window's root
// context are recognised in it, and the dismiss action (Escape) that no view inside the dialog
// takes closes the topmost dialog. Closing a dialog returns the focus to where it was when
// the dialog opened. UI thread only.
#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "vilo-ui/actions.h"

class QDialog;

namespace vilo::ui {

class DialogStack final : public QObject {
  public:
    // The stack of `window`, a child of it; `dismiss` is the action that closes the topmost.
    DialogStack(QWidget* window, const ActionType& dismiss);

    // The stack of the window `widget` lies in, through the dialogs above it; null if none.
    static DialogStack* of(const QWidget* widget);

    // Shows `dialog` window-modal above the topmost and takes it over; it is deleted once
    // closed.
    void open(QDialog* dialog);
    void close_topmost();
    void close_all();

    int depth() const { return static_cast<int>(entries_.size()); }
    QDialog* topmost() const;

  private:
    void closed(QDialog* dialog);

    struct Entry {
        QPointer<QDialog> dialog;
        QPointer<QWidget> focus;  // where the focus was when the dialog opened
    };
    QWidget* window_;
    const ActionType* dismiss_;
    std::vector<Entry> entries_;
};

}  // namespace vilo::ui
