#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/dialogs.h"
#include "uitest.h"

// Every dialog template, built as it stands and run by a procedure that
// only logs the buttons it is told of, takes its mnemonics the same way
// from the keyboard: with Alt anywhere, as the plain letter where the
// focus is on no edit, and in an edit an Alt letter that is no mnemonic
// does nothing.

namespace {

std::vector<int> g_clicked;

BOOL LoggingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        g_clicked.push_back(static_cast<int>(LOWORD(wParam)));
    return message == WM_INITDIALOG;
}

bool Usable(const QWidget* w) { return w && w->isEnabled() && w->isVisibleTo(w->window()); }

bool IsEdit(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The keys of the mnemonics of a built dialog's usable controls.
std::set<int> MnemonicKeys(HWND dialog) {
    std::set<int> keys;
    for (HWND c : dialog->controlOrder) {
        QWidget* w = c->widget.data();
        if (!Usable(w)) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
        QKeySequence m = QKeySequence::mnemonic(text);
        if (!m.isEmpty()) keys.insert(m[0].key());
    }
    return keys;
}

// The first button the keyboard can reach: where the focus is on no edit.
HWND FirstButton(HWND dialog) {
    for (HWND c : dialog->controlOrder)
        if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data());
            Usable(b) && (b->focusPolicy() & Qt::TabFocus))
            return c;
    return nullptr;
}

int FocusedId(HWND dialog) {
    QWidget* focus = dialog->widget->focusWidget();
    for (HWND c : dialog->controlOrder)
        if (c->widget == focus) return c->id;
    return -2;
}

// Runs a fresh dialog of `t` and hands `act` the built dialog.
template <typename Act>
void WithDialog(const DialogTemplate* t, Act act) {
    TestDriver::OnDialog(t->name, [&](HWND dialog) {
        act(dialog);
        EndDialog(dialog, 0);
    });
    DialogBox(t->name.c_str(), nullptr, LoggingProc, 0);
}

struct Outcome {
    std::vector<int> clicked;
    int focus = 0;
    bool operator==(const Outcome&) const = default;
};

std::string Shown(const Outcome& o) {
    std::string s = "focus " + std::to_string(o.focus) + ", clicked";
    for (int id : o.clicked) s += " " + std::to_string(id);
    return s;
}

void PrintTo(const Outcome& o, std::ostream* os) { *os << Shown(o); }

class MnemonicTest : public UiTest {};

}  // namespace

TEST_F(MnemonicTest, PlainLettersAreMnemonicsWhereTheFocusIsOnNoEdit) {
    int tried = 0;
    for (const DialogTemplate* t : AllDialogTemplates()) {
        std::set<int> keys;
        bool hasButton = false;
        WithDialog(t, [&](HWND dialog) {
            keys = MnemonicKeys(dialog);
            hasButton = FirstButton(dialog) != nullptr;
        });
        if (!hasButton) continue;
        for (int key : keys) {
            SCOPED_TRACE(t->name + ", key " + QKeySequence(key).toString().toStdString());
            Outcome before, withAlt, plain;
            for (bool alt : {true, false})
                WithDialog(t, [&](HWND dialog) {
                    SetFocus(FirstButton(dialog));
                    before.focus = FocusedId(dialog);
                    g_clicked.clear();
                    TestDriver::PressKey(dialog, key, alt ? Qt::AltModifier : Qt::NoModifier);
                    (alt ? withAlt : plain) = {g_clicked, FocusedId(dialog)};
                });
            // The mnemonic did something: clicked a button or moved the focus.
            EXPECT_NE(withAlt, before);
            EXPECT_EQ(plain, withAlt);
            ++tried;
        }
    }
    // The Add/Change/Delete box alone has 22.
    EXPECT_GT(tried, 100);
}

TEST_F(MnemonicTest, InAnEditPlainLettersTypeAndOtherAltLettersDoNothing) {
    int tried = 0;
    for (const DialogTemplate* t : AllDialogTemplates()) {
        std::vector<int> edits;
        std::set<int> keys;
        WithDialog(t, [&](HWND dialog) {
            keys = MnemonicKeys(dialog);
            for (HWND c : dialog->controlOrder)
                if (IsEdit(c->widget.data()) && Usable(c->widget.data())) edits.push_back(c->id);
        });
        int none = Qt::Key_A;
        while (keys.count(none)) ++none;
        ASSERT_LE(none, Qt::Key_Z) << t->name;
        for (int edit : edits) {
            SCOPED_TRACE(t->name + ", edit " + std::to_string(edit));
            WithDialog(t, [&](HWND dialog) {
                SetDlgItemText(dialog, edit, "ab");
                SetFocus(GetDlgItem(dialog, edit));
                g_clicked.clear();
                TestDriver::PressKey(dialog, none, Qt::AltModifier);
                EXPECT_EQ(GetDlgItemText(dialog, edit), "ab");
                // A letter that is a mnemonic elsewhere is text here.
                for (int key : keys)
                    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
                        TestDriver::PressKey(dialog, key);
                        EXPECT_NE(GetDlgItemText(dialog, edit), "ab");
                        break;
                    }
                EXPECT_EQ(FocusedId(dialog), edit);
                EXPECT_TRUE(g_clicked.empty());
            });
            ++tried;
        }
    }
    EXPECT_GT(tried, 10);
}
