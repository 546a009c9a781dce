// The root layer of a window: the objects that serve every view of the window (its dialog
// stack, its toasts) are children of the window, and a dialog of the stack lies in the layer of
// the window under it.
#pragma once

#include <QWidget>

namespace vilo::ui {

// The first child of type `T` of the window `widget` lies in, or of the windows under it
// (each dialog's parent's window in turn); null when none has one.
template <class T>
T* root_layer_object(const QWidget* widget) {
    for (const auto* window = widget != nullptr ? widget->window() : nullptr; window != nullptr;
         window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
        for (auto* child : window->children()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace vilo::ui
