// Key dispatch: keystrokes bound to actions within key contexts, resolved by the nesting rule.
//
// Qt's shortcuts cannot tell which of two bindings of one key applies when their contexts nest
// ("ctrl-l" locks the program but logs an activity inside a customer record), so the program
// resolves keys itself. A key context is a name a widget declares; Qt's text inputs declare
// "Input" unless they name another. On each key press an application event filter collects the
// contexts on the focus path (the focused widget and the widgets around it, up to its window:
// in a dialog, only the dialog's own keys and those of the window's root layer it lies in),
// takes the binding whose context lies deepest, and offers its action from the focused widget
// outwards; the first widget with a handler for it runs it and the key goes no further.
//
// Printable keys, Backspace and Delete stay with a focused text input unless the binding names
// "Input", so a scanned "AB-12" stays text. UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <Qt>

#include "vilo-ui/actions.h"

class QKeyEvent;
class QWidget;

namespace vilo::ui {

inline constexpr std::string_view input_context = "Input";

// Declares the key context of a widget (one name, such as "Billing").
void set_key_context(QWidget* widget, const QString& name);

// The widget's declared context; "Input" for Qt's text inputs that declare none; else empty.
QString key_context(const QWidget* widget);

// A window that lies in another window's root layer (a dialog of its stack) has the root's
// context outside its own: bindings of that context are recognised in it, and acted on only by
// handlers inside it.
void set_outer_key_context(QWidget* window, const QString& name);

// The handler `view` runs for `type`; a later one for the same type replaces it. Handlers live
// as long as the view.
void on_action(QWidget* view, const ActionType& type, std::function<void()> handler);

// Whether `view` itself has a handler for `type`.
bool has_action_handler(const QWidget* view, const ActionType& type);

template <class A>
void on_action(QWidget* view, std::function<void()> handler) {
    on_action(view, action_type<A>(), std::move(handler));
}

// Offers `action` from `from` outwards to its window; answers whether a handler took it.
bool dispatch_action(QWidget* from, const Action& action);

// One chord: a Qt key and the modifiers that tell it apart. Return and Enter are one key; a
// printable symbol carries its shift in its character ("+" whether typed with shift or on the
// keypad); Backtab is shift-tab.
struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Reads "ctrl-shift-tab", "f6", "enter", "+", "shift-=", "p": modifiers "ctrl", "shift", "alt"
// joined by "-" before one key, lower case. None for anything else.
std::optional<KeyStroke> parse_keystroke(std::string_view text);

KeyStroke keystroke_of(const QKeyEvent& event);

class KeyMap {
  public:
    // `predicate` is one context name, or two joined by " > " for a context directly inside
    // another ("CatImport > Input"). A keystroke or predicate that does not parse, or an
    // action not registered, stops the program.
    void bind(std::string_view keystroke, const Action& action, std::string_view predicate);

    // The action of the binding whose context lies deepest on `focus`'s path; the earlier
    // binding on a tie.
    std::optional<Action> resolve(const QWidget* focus, const KeyStroke& stroke) const;

    std::size_t size() const { return bindings_.size(); }

  private:
    struct Binding {
        KeyStroke stroke;
        Action action;
        QString outer;  // empty for a single context
        QString inner;
    };
    std::vector<Binding> bindings_;
};

// Dispatches every key press of the application through `map` while it lives.
class KeyDispatcher final : public QObject {
  public:
    explicit KeyDispatcher(KeyMap map, QObject* parent = nullptr);
    ~KeyDispatcher() override;

    const KeyMap& map() const { return map_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeyMap map_;
};

}  // namespace vilo::ui
