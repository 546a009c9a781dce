// Key dispatch: keystroke texts against the key events Qt delivers, the nesting rule, typing in
// text inputs, handlers from the focus outwards; the dialog stack and toasts.
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/actions.h"
#include "vilo-ui/dialogs.h"
#include "vilo-ui/keys.h"
#include "vilo-ui/toasts.h"

namespace vilo::ui {
namespace {

struct Open {
    static constexpr std::string_view name = "test::Open";
};
struct Close {
    static constexpr std::string_view name = "test::Close";
};
struct Bump {
    static constexpr std::string_view name = "test::Bump";
};
// Never registered.
struct Unknown {
    static constexpr std::string_view name = "test::Unknown";
};

// Registered once per process, as the program registers its own actions once.
template <class A>
Action registered() {
    static const bool done = [] {
        register_action(action_type<A>());
        return true;
    }();
    (void)done;
    return action<A>();
}

TEST(KeyStrokes, TextsMatchTheEventsQtDelivers) {
    using M = Qt::KeyboardModifier;
    struct Case {
        const char* text;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool same;
    };
    const std::vector<Case> cases = {
        {"ctrl-shift-tab", Qt::Key_Backtab, M::ControlModifier | M::ShiftModifier, true},
        {"ctrl-shift-tab", Qt::Key_Tab, M::ControlModifier | M::ShiftModifier, true},
        {"ctrl-tab", Qt::Key_Tab, M::ControlModifier, true},
        {"ctrl-tab", Qt::Key_Backtab, M::ControlModifier | M::ShiftModifier, false},
        {"+", Qt::Key_Plus, M::ShiftModifier, true},
        {"+", Qt::Key_Plus, M::KeypadModifier, true},
        {"shift-=", Qt::Key_Plus, M::ShiftModifier, true},
        {"shift-=", Qt::Key_Plus, M::KeypadModifier, true},
        {"=", Qt::Key_Equal, M::NoModifier, true},
        {"=", Qt::Key_Plus, M::ShiftModifier, false},
        {"-", Qt::Key_Minus, M::NoModifier, true},
        {"-", Qt::Key_Minus, M::KeypadModifier, true},
        {"enter", Qt::Key_Return, M::NoModifier, true},
        {"enter", Qt::Key_Enter, M::KeypadModifier, true},
        {"ctrl-enter", Qt::Key_Return, M::ControlModifier, true},
        {"ctrl-enter", Qt::Key_Return, M::NoModifier, false},
        {"f6", Qt::Key_F6, M::NoModifier, true},
        {"shift-f9", Qt::Key_F9, M::ShiftModifier, true},
        {"f9", Qt::Key_F9, M::ShiftModifier, false},
        {"p", Qt::Key_P, M::NoModifier, true},
        {"p", Qt::Key_P, M::ShiftModifier, false},
        {"ctrl-shift-h", Qt::Key_H, M::ControlModifier | M::ShiftModifier, true},
        {"ctrl-l", Qt::Key_L, M::ControlModifier, true},
        {"alt-left", Qt::Key_Left, M::AltModifier | M::KeypadModifier, true},
        {"escape", Qt::Key_Escape, M::NoModifier, true},
        {"backspace", Qt::Key_Backspace, M::NoModifier, true},
        {"delete", Qt::Key_Delete, M::NoModifier, true},
        {"insert", Qt::Key_Insert, M::NoModifier, true},
        {"f11", Qt::Key_F11, M::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.key));
        const auto parsed = parse_keystroke(c.text);
        ASSERT_TRUE(parsed.has_value());
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(*parsed == keystroke_of(event), c.same);
    }
    for (const auto* bad : {"", "ctrl-", "f13", "f0", "Ctrl-l", "ctrl+l", "P", "pgup", "shift"}) {
        EXPECT_FALSE(parse_keystroke(bad).has_value()) << bad;
    }
}

TEST(KeyStrokes, FaultyBindingsStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KeyMap map;
    EXPECT_DEATH(map.bind("ctrl+l", registered<Open>(), "Vilo"), "key binding does not parse");
    EXPECT_DEATH(map.bind("f2", registered<Open>(), "A > "), "key context does not parse");
    EXPECT_DEATH(map.bind("f2", registered<Open>(), ""), "key context does not parse");
    EXPECT_DEATH(map.bind("f2", action<Unknown>(), "Vilo"),
                 "key bound to an unregistered action: test::Unknown");
    EXPECT_DEATH(
        {
            registered<Open>();
            register_action(action_type<Open>());
        },
        "action registered twice: test::Open");
    map.bind("f2", registered<Open>(), "CatImport > Input");
    EXPECT_EQ(map.size(), 1u);
}

TEST(Actions, AreEqualOnlyToTheirOwnTypeAndFoundByName) {
    EXPECT_EQ(registered<Open>(), action<Open>());
    EXPECT_FALSE(registered<Open>() == registered<Close>());
    EXPECT_EQ(registered<Close>().name(), "test::Close");
    ASSERT_NE(find_action("test::Close"), nullptr);
    EXPECT_EQ(find_action("test::Close"), &action_type<Close>());
    EXPECT_EQ(find_action("test::close"), nullptr);
}

// A window whose root declares "Root" and holds an "Editor" with a text box and a button.
struct KeyWindow {
    QWidget window;
    QWidget* editor = new QWidget;
    QLineEdit* text = new QLineEdit;
    QPushButton* button = new QPushButton("Go");
    std::vector<QString> ran;

    KeyWindow() {
        set_key_context(&window, "Root");
        set_key_context(editor, "Editor");
        auto* column = new QVBoxLayout(&window);
        auto* inner = new QVBoxLayout(editor);
        inner->addWidget(text);
        inner->addWidget(button);
        column->addWidget(editor);
        window.resize(300, 160);
        test::show_window(window);
    }

    void handle(QWidget* view, const Action& action, const QString& label) {
        on_action(view, action.type(), [this, label] { ran.push_back(label); });
    }
};

TEST(KeyDispatch, TheDeepestContextWinsAndTheNearestHandlerRuns) {
    KeyMap map;
    map.bind("ctrl-o", registered<Open>(), "Root");
    map.bind("ctrl-o", registered<Close>(), "Editor");
    map.bind("f5", registered<Open>(), "Root");
    map.bind("+", registered<Bump>(), "Editor");
    map.bind("ctrl-enter", registered<Open>(), "Editor");
    map.bind("ctrl-enter", registered<Close>(), "Editor > Input");
    const KeyDispatcher dispatcher(std::move(map));
    KeyWindow w;
    w.handle(&w.window, action<Open>(), "root open");
    w.handle(&w.window, action<Close>(), "root close");
    w.handle(&w.window, action<Bump>(), "root bump");
    w.handle(w.editor, action<Open>(), "editor open");

    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_O, Qt::ControlModifier);  // Editor's Close, at the root
    QTest::keyClick(w.button, Qt::Key_F5);                      // Root's Open, the editor's handler
    QTest::keyClick(w.button, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(w.button, Qt::Key_Return, Qt::ControlModifier);
    w.text->setFocus();
    QTest::keyClick(w.text, Qt::Key_Return, Qt::ControlModifier);  // "Editor > Input" wins
    // "+" typed into the text box stays text.
    QTest::keyClick(w.text, Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClicks(w.text, "AB-12");
    EXPECT_EQ(w.ran, (std::vector<QString>{"root close", "editor open", "root bump", "editor open",
                                           "root close"}));
    EXPECT_EQ(w.text->text(), "+AB-12");
    // A key whose action no handler takes does nothing and goes on to the widget.
    w.ran.clear();
    KeyWindow other;
    other.button->setFocus();
    QTest::keyClick(other.button, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(other.ran.empty());
}

TEST(DialogStack, EscapeClosesOnlyTheTopmostAndTheFocusComesBack) {
    KeyMap map;
    map.bind("escape", registered<Close>(), "Root");
    map.bind("f5", registered<Open>(), "Root");
    const KeyDispatcher dispatcher(std::move(map));
    KeyWindow w;
    auto* stack = new DialogStack(&w.window, action_type<Close>());
    int opened_from_dialog = 0;
    w.handle(&w.window, action<Open>(), "window open");
    w.text->setFocus();

    const auto make_dialog = [](const QString& name) {
        auto* dialog = new QDialog;
        dialog->setObjectName(name);
        auto* field = new QLineEdit(dialog);
        field->setObjectName(name + "-field");
        (new QVBoxLayout(dialog))->addWidget(field);
        return dialog;
    };
    QPointer<QDialog> first = make_dialog("first");
    stack->open(first);
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_TRUE(first->isModal() || first->windowModality() == Qt::WindowModal);
    auto* first_field = first->findChild<QLineEdit*>("first-field");
    first_field->setFocus();
    on_action(first, action_type<Open>(), [&] { ++opened_from_dialog; });
    QPointer<QDialog> second = make_dialog("second");
    stack->open(second);
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(second->parentWidget(), first.data());
    test::save_screenshot(*second, "dialog-stack");

    // The window's root keys are recognised in a dialog, acted on only inside it.
    auto* second_field = second->findChild<QLineEdit*>("second-field");
    second_field->setFocus();
    QTest::keyClick(second_field, Qt::Key_F5);
    EXPECT_TRUE(w.ran.empty());
    EXPECT_EQ(opened_from_dialog, 0);

    QTest::keyClick(second_field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_TRUE(first && first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(QApplication::focusWidget(), first_field);
    QTest::keyClick(first_field, Qt::Key_F5);
    EXPECT_EQ(opened_from_dialog, 1);

    QTest::keyClick(first_field, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stack->depth(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(QApplication::focusWidget(), w.text);
    EXPECT_EQ(DialogStack::of(w.text), stack);

    // Close all.
    stack->open(make_dialog("a"));
    stack->open(make_dialog("b"));
    EXPECT_EQ(stack->depth(), 2);
    stack->close_all();
    EXPECT_EQ(stack->depth(), 0);
}

TEST(DialogStack, ADialogThatHandlesTheDismissItselfKeepsItsHandler) {
    KeyMap map;
    map.bind("escape", registered<Close>(), "Root");
    const KeyDispatcher dispatcher(std::move(map));
    KeyWindow w;
    auto* stack = new DialogStack(&w.window, action_type<Close>());
    auto* dialog = new QDialog;
    auto* field = new QLineEdit(dialog);
    (new QVBoxLayout(dialog))->addWidget(field);
    int own = 0;
    on_action(dialog, action_type<Close>(), [&] { ++own; });
    stack->open(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(stack->depth(), 1);
    stack->close_topmost();
    EXPECT_EQ(stack->depth(), 0);
}

TEST(Toasts, EachTextGetsAFreshLabelThatGoesAfterItsTime) {
    QWidget window;
    window.resize(640, 360);
    auto* layer = new ToastLayer(&window);
    test::show_window(window);
    const int first = show_toast(&window, "Saved.");
    const int second = show_toast(&window, "Save or close the document you are working on first.");
    EXPECT_NE(first, second);
    ASSERT_NE(layer->toast(first), nullptr);
    EXPECT_EQ(layer->toast(first)->objectName(), QString("toast-%1").arg(first));
    EXPECT_EQ(layer->toast(second)->text(), "Save or close the document you are working on first.");
    EXPECT_TRUE(layer->toast(first)->isVisible());
    test::settle();
    test::save_screenshot(window, "toasts");
    // The long notice wraps and shows whole, inside the window.
    auto* long_toast = layer->toast(second);
    EXPECT_LE(long_toast->width(), 420);
    EXPECT_GE(long_toast->height(), long_toast->heightForWidth(long_toast->width()));
    EXPECT_EQ(long_toast->height(), layer->toast(first)->height());
    const int third = show_toast(&window,
                                 "This receipt was changed on PC-2 while you were looking at "
                                 "it; reload it before you print a copy for the customer.");
    test::settle();
    auto* wrapped = layer->toast(third);
    EXPECT_EQ(wrapped->width(), 420);
    EXPECT_GT(wrapped->height(), layer->toast(first)->height());
    EXPECT_GE(wrapped->height(), wrapped->heightForWidth(wrapped->width()));
    test::save_screenshot(window, "toasts-wrapped");
    EXPECT_TRUE(window.rect().contains(
        QRect(long_toast->mapTo(&window, QPoint(0, 0)), long_toast->size())));
    EXPECT_EQ(ToastLayer::lifetime_ms, 4000);
    QWidget bare;
    EXPECT_EQ(show_toast(&bare, "no layer"), 0);

    // The same behaviour with a short lifetime, so the test does not wait four seconds.
    QWidget quick;
    auto* quick_layer = new ToastLayer(&quick, 50);
    test::show_window(quick);
    const int id = quick_layer->show_toast("Gone soon");
    EXPECT_NE(quick_layer->toast(id), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quick_layer->toast(id) == nullptr; }, 2000));
}

}  // namespace
}  // namespace vilo::ui
