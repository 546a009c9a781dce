#include "vilo-ui/dialogs.h"

#include <QApplication>
#include <QDialog>

#include "vilo-ui/keys.h"
#include "vilo-ui/root_layer.h"

namespace vilo::ui {

DialogStack::DialogStack(QWidget* window, const ActionType& dismiss)
    : QObject(window), window_(window), dismiss_(&dismiss) {}

DialogStack* DialogStack::of(const QWidget* widget) {
    return root_layer_object<DialogStack>(widget);
}

void DialogStack::open(QDialog* dialog) {
    QWidget* above = entries_.empty() ? window_ : static_cast<QWidget*>(topmost());
    entries_.push_back({dialog, QApplication::focusWidget()});
    dialog->setParent(above, dialog->windowFlags() | Qt::Dialog);
    if (const auto root = key_context(window_); !root.isEmpty()) {
        set_outer_key_context(dialog, root);
    }
    // A dialog that handles the dismiss itself keeps its own handler.
    if (!has_action_handler(dialog, *dismiss_)) {
        on_action(dialog, *dismiss_, [this] { close_topmost(); });
    }
    connect(dialog, &QDialog::finished, this, [this, dialog] { closed(dialog); });
    dialog->open();
}

void DialogStack::close_topmost() {
    if (auto* dialog = topmost()) {
        dialog->reject();
    }
}

void DialogStack::close_all() {
    while (auto* dialog = topmost()) {
        dialog->reject();
    }
}

QDialog* DialogStack::topmost() const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->dialog) {
            return entry->dialog;
        }
    }
    return nullptr;
}

void DialogStack::closed(QDialog* dialog) {
    QPointer<QWidget> focus;
    std::erase_if(entries_, [&](const Entry& entry) {
        if (entry.dialog == dialog) {
            focus = entry.focus;
            return true;
        }
        return !entry.dialog;
    });
    dialog->deleteLater();
    if (focus) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vilo::ui
