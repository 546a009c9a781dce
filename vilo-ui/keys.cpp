#include "vilo-ui/keys.h"

#include <climits>
#include <string>
#include <unordered_map>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "vilo-types/fatal.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

constexpr const char* context_property = "viloKeyContext";
constexpr const char* outer_context_property = "viloOuterKeyContext";

// The handlers of one view, a child object of it so they go with it.
class ActionHandlers final : public QObject {
  public:
    explicit ActionHandlers(QWidget* view) : QObject(view) {}
    std::unordered_map<const ActionType*, std::function<void()>> handlers;
};

ActionHandlers* handlers_of(const QWidget* view) {
    for (auto* child : view->children()) {
        if (auto* handlers = dynamic_cast<ActionHandlers*>(child)) {
            return handlers;
        }
    }
    return nullptr;
}

// The widgets from `focus` outwards to its window.
template <class Visit>
void walk_focus_path(const QWidget* focus, Visit visit) {
    for (const auto* widget = focus; widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        visit(widget);
    }
}

// The contexts on the focus path, innermost first.
std::vector<QString> contexts_on_path(const QWidget* focus) {
    std::vector<QString> contexts;
    walk_focus_path(focus, [&](const QWidget* widget) {
        if (auto name = key_context(widget); !name.isEmpty()) {
            contexts.push_back(std::move(name));
        }
        if (widget->isWindow()) {
            if (auto outer = widget->property(outer_context_property).toString();
                !outer.isEmpty()) {
                contexts.push_back(std::move(outer));
            }
        }
    });
    return contexts;
}

bool is_letter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// Printable keys below Qt's special-key range: the character itself.
bool is_printable(int key) {
    return key >= Qt::Key_Space && key < Qt::Key_Escape;
}

constexpr Qt::KeyboardModifiers chord_modifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

KeyStroke normalise(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= chord_modifiers;
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    } else if (key == Qt::Key_Return) {
        key = Qt::Key_Enter;
    }
    if (is_printable(key) && !is_letter(key)) {
        modifiers &= ~Qt::ShiftModifier;
    }
    return {key, modifiers};
}

// The character a shifted symbol key gives on the US layout the binding texts are written
// for ("shift-=" is "+").
char shifted(char c) {
    static constexpr std::string_view plain = "`1234567890-=[]\\;',./";
    static constexpr std::string_view shift = "~!@#$%^&*()_+{}|:\"<>?";
    const auto at = plain.find(c);
    return at == std::string_view::npos ? c : shift[at];
}

std::optional<int> named_key(std::string_view name) {
    static const std::unordered_map<std::string_view, int> names = {
        {"enter", Qt::Key_Enter},   {"escape", Qt::Key_Escape},       {"delete", Qt::Key_Delete},
        {"insert", Qt::Key_Insert}, {"backspace", Qt::Key_Backspace}, {"tab", Qt::Key_Tab},
        {"left", Qt::Key_Left},     {"right", Qt::Key_Right},         {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},     {"home", Qt::Key_Home},           {"end", Qt::Key_End},
        {"space", Qt::Key_Space},
    };
    if (const auto found = names.find(name); found != names.end()) {
        return found->second;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12) {
            return Qt::Key_F1 + number - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

void set_key_context(QWidget* widget, const QString& name) {
    widget->setProperty(context_property, name);
}

QString key_context(const QWidget* widget) {
    const auto declared = widget->property(context_property);
    if (declared.isValid()) {
        return declared.toString();
    }
    if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QTextEdit*>(widget) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
        return to_qstring(input_context);
    }
    return {};
}

void set_outer_key_context(QWidget* window, const QString& name) {
    window->setProperty(outer_context_property, name);
}

void on_action(QWidget* view, const ActionType& type, std::function<void()> handler) {
    auto* handlers = handlers_of(view);
    if (handlers == nullptr) {
        handlers = new ActionHandlers(view);
    }
    handlers->handlers[&type] = std::move(handler);
}

bool has_action_handler(const QWidget* view, const ActionType& type) {
    const auto* handlers = handlers_of(view);
    return handlers != nullptr && handlers->handlers.contains(&type);
}

bool dispatch_action(QWidget* from, const Action& action) {
    std::function<void()> chosen;
    walk_focus_path(from, [&](const QWidget* widget) {
        if (chosen) {
            return;
        }
        if (const auto* handlers = handlers_of(widget)) {
            if (const auto found = handlers->handlers.find(&action.type());
                found != handlers->handlers.end()) {
                chosen = found->second;
            }
        }
    });
    if (!chosen) {
        return false;
    }
    // A copy: the handler may delete the view that holds it.
    chosen();
    return true;
}

std::optional<KeyStroke> parse_keystroke(std::string_view text) {
    Qt::KeyboardModifiers modifiers;
    for (;;) {
        bool stripped = false;
        for (const auto& [prefix, modifier] :
             {std::pair{std::string_view("ctrl-"), Qt::ControlModifier},
              std::pair{std::string_view("shift-"), Qt::ShiftModifier},
              std::pair{std::string_view("alt-"), Qt::AltModifier}}) {
            if (text.size() > prefix.size() && text.starts_with(prefix)) {
                modifiers |= modifier;
                text.remove_prefix(prefix.size());
                stripped = true;
            }
        }
        if (!stripped) {
            break;
        }
    }
    if (text.size() == 1) {
        char c = text[0];
        if (c >= 'a' && c <= 'z') {
            return normalise(Qt::Key_A + (c - 'a'), modifiers);
        }
        if (c > ' ' && c < 0x7f && !(c >= 'A' && c <= 'Z')) {
            if (modifiers & Qt::ShiftModifier) {
                c = shifted(c);
            }
            return normalise(static_cast<unsigned char>(c), modifiers);
        }
        return std::nullopt;
    }
    if (const auto key = named_key(text)) {
        return normalise(*key, modifiers);
    }
    return std::nullopt;
}

KeyStroke keystroke_of(const QKeyEvent& event) {
    return normalise(event.key(), event.modifiers());
}

void KeyMap::bind(std::string_view keystroke, const Action& action, std::string_view predicate) {
    const auto stroke = parse_keystroke(keystroke);
    if (!stroke) {
        types::fatal("key binding does not parse: " + std::string(keystroke));
    }
    if (!is_registered(action.type())) {
        types::fatal("key bound to an unregistered action: " + std::string(action.name()));
    }
    Binding binding{*stroke, action, {}, {}};
    const auto text = to_qstring(predicate);
    const auto parts = text.split(" > ");
    const auto valid = [](const QString& name) {
        return !name.isEmpty() && !name.contains(' ') && !name.contains('>');
    };
    if (parts.size() == 1 && valid(parts[0])) {
        binding.inner = parts[0];
    } else if (parts.size() == 2 && valid(parts[0]) && valid(parts[1])) {
        binding.outer = parts[0];
        binding.inner = parts[1];
    } else {
        types::fatal("key context does not parse: " + std::string(predicate));
    }
    bindings_.push_back(std::move(binding));
}

std::optional<Action> KeyMap::resolve(const QWidget* focus, const KeyStroke& stroke) const {
    if (focus == nullptr) {
        return std::nullopt;
    }
    const auto contexts = contexts_on_path(focus);
    const auto input = to_qstring(input_context);
    // Typing stays with a text input: only a binding that names "Input" takes these keys.
    const bool typing =
        key_context(focus) == input &&
        ((is_printable(stroke.key) &&
          !(stroke.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) ||
         stroke.key == Qt::Key_Backspace || stroke.key == Qt::Key_Delete);
    const Binding* best = nullptr;
    std::size_t best_depth = SIZE_MAX;
    for (const auto& binding : bindings_) {
        if (binding.stroke != stroke ||
            (typing && binding.inner != input && binding.outer != input)) {
            continue;
        }
        for (std::size_t depth = 0; depth < contexts.size() && depth < best_depth; ++depth) {
            if (contexts[depth] == binding.inner &&
                (binding.outer.isEmpty() ||
                 (depth + 1 < contexts.size() && contexts[depth + 1] == binding.outer))) {
                best = &binding;
                best_depth = depth;
                break;
            }
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->action;
}

KeyDispatcher::KeyDispatcher(KeyMap map, QObject* parent) : QObject(parent), map_(std::move(map)) {
    qApp->installEventFilter(this);
}

KeyDispatcher::~KeyDispatcher() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    // A key event travels from the focused widget outwards; it is resolved once, where it
    // starts. Without a focused widget it starts at the active window.
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr) {
        start = QApplication::activeWindow();
    }
    if (start == nullptr || watched != start) {
        return false;
    }
    const auto action = map_.resolve(start, keystroke_of(*static_cast<QKeyEvent*>(event)));
    if (!action) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key when a handler will take it, so no Qt shortcut fires in its place and
        // the key press comes here.
        bool handled = false;
        walk_focus_path(start, [&](const QWidget* widget) {
            handled = handled || has_action_handler(widget, action->type());
        });
        if (handled) {
            event->accept();
        }
        return handled;
    }
    return dispatch_action(start, *action);
}

}  // namespace vilo::ui
