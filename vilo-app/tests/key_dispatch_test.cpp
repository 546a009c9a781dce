// Keys through the dispatcher with the program's actions: nested contexts, the text-input
// rule, the order-import dialog's text box, and Escape in stacked dialogs.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "vilo-app/common/actions.h"
#include "vilo-app/common/field_rows.h"
#include "vilo-ui/dialogs.h"
#include "vilo-ui/keys.h"
#include "vilo-ui/tests/ui_test_support.h"

namespace vilo::app::common {
namespace {

using ui::action;
using ui::action_type;

// The bindings these tests need, as the shell's table writes them.
ui::KeyMap test_bindings() {
    register_actions();
    ui::KeyMap map;
    map.bind("f6", action<HoldBill>(), "Vilo");
    map.bind("ctrl-l", action<Lock>(), "Vilo");
    map.bind("escape", action<Dismiss>(), "Vilo");
    map.bind("+", action<QtyUp>(), "Billing");
    map.bind("shift-=", action<QtyUp>(), "Billing");
    map.bind("-", action<QtyDown>(), "Billing");
    map.bind("delete", action<RemoveLine>(), "Billing");
    map.bind("ctrl-l", action<LogActivity>(), "CustomerRecord");
    map.bind("ctrl-l", action<LogActivity>(), "EnquiryRecord");
    map.bind("ctrl-enter", action<PayEnter>(), "CatImport");
    map.bind("ctrl-enter", action<PayEnter>(), "CatImport > Input");
    return map;
}

// The shell: its root declares "Vilo" and handles the shell's actions; inside it a customer
// record, a billing view with a search box, and a plain list.
struct Shell {
    QWidget window;
    QWidget* record = new QWidget;
    QPushButton* record_button = new QPushButton("Edit");
    QWidget* billing = new QWidget;
    QLineEdit* search = new_text_input("");
    QPushButton* bill_line = new QPushButton("Line");
    QPushButton* list = new QPushButton("List");
    std::vector<std::string> ran;

    Shell() {
        ui::set_key_context(&window, "Vilo");
        ui::set_key_context(record, "CustomerRecord");
        ui::set_key_context(billing, "Billing");
        auto* column = new QVBoxLayout(&window);
        (new QVBoxLayout(record))->addWidget(record_button);
        auto* bill = new QVBoxLayout(billing);
        bill->addWidget(search);
        bill->addWidget(bill_line);
        column->addWidget(record);
        column->addWidget(billing);
        column->addWidget(list);
        window.resize(360, 240);
        ui::test::show_window(window);
        handle(&window, action_type<Lock>(), "shell lock");
        handle(&window, action_type<HoldBill>(), "shell held bills");
        handle(record, action_type<LogActivity>(), "record log activity");
        handle(billing, action_type<HoldBill>(), "billing hold");
        handle(billing, action_type<QtyUp>(), "billing qty up");
        handle(billing, action_type<QtyDown>(), "billing qty down");
        handle(billing, action_type<RemoveLine>(), "billing remove line");
    }

    void handle(QWidget* view, const ui::ActionType& type, std::string label) {
        ui::on_action(view, type, [this, label] { ran.push_back(label); });
    }

    std::vector<std::string> press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers = {}) {
        ran.clear();
        focus->setFocus();
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        return ran;
    }
};

TEST(KeyDispatch, TheInnermostContextAndHandlerTakeTheKey) {
    const ui::KeyDispatcher dispatcher(test_bindings());
    Shell shell;
    using V = std::vector<std::string>;
    struct Case {
        const char* where;
        QWidget* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        V ran;
    };
    const std::vector<Case> cases = {
        {"ctrl-l in the customer record",
         shell.record_button,
         Qt::Key_L,
         Qt::ControlModifier,
         {"record log activity"}},
        {"ctrl-l in the list", shell.list, Qt::Key_L, Qt::ControlModifier, {"shell lock"}},
        {"ctrl-l in the billing view",
         shell.bill_line,
         Qt::Key_L,
         Qt::ControlModifier,
         {"shell lock"}},
        {"f6 in the billing view", shell.bill_line, Qt::Key_F6, {}, {"billing hold"}},
        {"f6 elsewhere", shell.list, Qt::Key_F6, {}, {"shell held bills"}},
        {"+ on a bill line", shell.bill_line, Qt::Key_Plus, Qt::ShiftModifier, {"billing qty up"}},
        {"keypad + on a bill line",
         shell.bill_line,
         Qt::Key_Plus,
         Qt::KeypadModifier,
         {"billing qty up"}},
        {"- on a bill line", shell.bill_line, Qt::Key_Minus, {}, {"billing qty down"}},
        {"- typed in the search box", shell.search, Qt::Key_Minus, {}, {}},
        {"delete in the search box", shell.search, Qt::Key_Delete, {}, {}},
        {"delete on a bill line", shell.bill_line, Qt::Key_Delete, {}, {"billing remove line"}},
        {"f6 in the search box", shell.search, Qt::Key_F6, {}, {"billing hold"}},
        {"- in the list, outside the billing view", shell.list, Qt::Key_Minus, {}, {}},
        {"f12 anywhere", shell.list, Qt::Key_F12, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell.press(c.focus, c.key, c.modifiers), c.ran) << c.where;
    }
    // A scanned code typed into the billing view's search box stays text.
    shell.search->clear();
    shell.search->setFocus();
    QTest::keyClicks(shell.search, "AB-12+3");
    EXPECT_EQ(shell.search->text(), "AB-12+3");
    EXPECT_TRUE(shell.ran.empty());
}

TEST(KeyDispatch, CtrlEnterInTheImportDialogsTextBoxConfirms) {
    const ui::KeyDispatcher dispatcher(test_bindings());
    QWidget dialog;
    ui::set_key_context(&dialog, "CatImport");
    auto* text = new QPlainTextEdit(&dialog);
    auto* other = new QPushButton("Cancel", &dialog);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(text);
    column->addWidget(other);
    int confirmed = 0;
    ui::on_action(&dialog, action_type<PayEnter>(), [&] { ++confirmed; });
    ui::test::show_window(dialog);
    text->setFocus();
    QTest::keyClicks(text, "SKU-1 x 2");
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(confirmed, 1);
    // The text box keeps its text and takes no new line from the chord.
    EXPECT_EQ(text->toPlainText(), "SKU-1 x 2");
    // A plain Enter is the text box's own.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(text->toPlainText(), "SKU-1 x 2\n");
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(confirmed, 2);
}

TEST(KeyDispatch, EscapeClosesOnlyTheTopmostDialog) {
    const ui::KeyDispatcher dispatcher(test_bindings());
    Shell shell;
    auto* stack = new ui::DialogStack(&shell.window, action_type<Dismiss>());
    const auto open = [&](const QString& name) {
        auto* dialog = new QDialog;
        dialog->setObjectName(name);
        auto* field = new_text_input("", dialog);
        field->setObjectName(name + "-field");
        (new QVBoxLayout(dialog))->addWidget(field);
        stack->open(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        field->setFocus();
        return QPointer<QDialog>(dialog);
    };
    shell.list->setFocus();
    const auto payment = open("payment");
    const auto approve = open("approve");
    ASSERT_EQ(stack->depth(), 2);
    // The shell's keys do nothing in a dialog: F6 finds no handler there.
    QTest::keyClick(approve->findChild<QLineEdit*>("approve-field"), Qt::Key_F6);
    EXPECT_TRUE(shell.ran.empty());
    QTest::keyClick(approve->findChild<QLineEdit*>("approve-field"), Qt::Key_Escape);
    ui::test::flush_deletes();
    EXPECT_TRUE(approve.isNull());
    ASSERT_FALSE(payment.isNull());
    EXPECT_TRUE(payment->isVisible());
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(QApplication::focusWidget(), payment->findChild<QLineEdit*>("payment-field"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ui::test::flush_deletes();
    EXPECT_TRUE(payment.isNull());
    EXPECT_EQ(stack->depth(), 0);
    EXPECT_EQ(QApplication::focusWidget(), shell.list);
}

}  // namespace
}  // namespace vilo::app::common
