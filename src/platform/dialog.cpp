#include "platform/dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/accessible_p.h"
#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/dialog_p.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "platform/problems.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/dialoghelp.h"
#include "resources/dialogs.h"
#include "storage/filenames.h"
#include "storage/filesystem.h"

using namespace platform_internal;

namespace {

// The property of a one-line edit that holds its typing limit.
constexpr char kTypingLimit[] = "typingLimit";

class DialogWidget : public QDialog {
public:
    explicit DialogWidget(HWND window, QWidget* parent) : QDialog(parent), window_(window) {}
    // How much smaller than the program's font its font is, to fit the
    // screen; its icons and fixed-pitch texts shrink alike.
    qreal fontScale = 1;
    // Escape and the close box ask the procedure for Cancel, as the
    // dialog's own code decides what Cancel means.
    void reject() override {
        SendMessage(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }

protected:
    // A dialog that draws pictures of its own draws them again in the
    // desktop's new colours, once every control has taken them.
    void changeEvent(QEvent* event) override {
        QDialog::changeEvent(event);
        if ((event->type() == QEvent::PaletteChange ||
             event->type() == QEvent::ApplicationPaletteChange) &&
            IsWindow(window_))
            PostMessage(window_, WM_SYSCOLORCHANGE, 0, 0);
    }

    // Return chooses the push button that has the focus, else the default
    // button, else sends the default command IDOK, which a dialog without
    // a default button may use for its own ends.
    void keyPressEvent(QKeyEvent* event) override {
        // F1 opens the dialog's help topic; the dialog stays as it was.
        if (event->key() == Qt::Key_F1 && !(event->modifiers() & ~Qt::KeypadModifier)) {
            if (int context = HelpContextOfDialog(window_->templateName.c_str()))
                WinHelp(window_, HelpFileOfDialogs().c_str(), HELP_CONTEXT,
                        static_cast<unsigned long>(context));
            return;
        }
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QDialog::keyPressEvent(event);
            return;
        }
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
            return;
        }
        for (HWND c : window_->controlOrder)
            if (auto* b = qobject_cast<QPushButton*>(c->widget.data()); b && b->isDefault()) {
                if (b->isEnabled()) b->click();
                return;
            }
        SendMessage(window_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    // The arrow keys move the focus round the group of a radio button and
    // click the button they reach, which is how the keyboard chooses one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut)
            return Mnemonic(static_cast<QShortcutEvent*>(event)->key());
        if (event->type() == QEvent::InputMethod)
            return !TypingFits(watched, static_cast<QInputMethodEvent*>(event)->commitString());
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool character = !key->text().isEmpty() && key->text().front().isPrint();
        // An Alt letter that reaches a control is none of the dialog's
        // mnemonics (those were taken as shortcuts): it types nothing.
        if (alt && !control && character) return true;
        if (control || alt) return false;
        if (!TypingFits(watched, key->text())) return true;
        // Where the focus is on no control that takes text, the plain letter
        // is the mnemonic, as with Alt.
        if (character && key->text() != " " && !TakesText(watched) &&
            Mnemonic(QKeySequence(QKeyCombination(
                Qt::AltModifier, static_cast<Qt::Key>(key->text().front().toUpper().unicode())))))
            return true;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right: step = 1; break;
        case Qt::Key_Up:
        case Qt::Key_Left: step = -1; break;
        default: return false;
        }
        HWND self = ControlOf(watched);
        if (!IsRadio(self)) return false;
        std::vector<HWND> stops;
        for (HWND c : GroupOf(self))
            if (c == self || TakesFocus(c)) stops.push_back(c);
        auto pos = std::find(stops.begin(), stops.end(), self);
        auto n = static_cast<std::ptrdiff_t>(stops.size());
        HWND next = stops[static_cast<std::size_t>((pos - stops.begin() + step + n) % n)];
        if (next == self) return true;
        next->widget->setFocus(Qt::OtherFocusReason);
        if (auto* radio = qobject_cast<QRadioButton*>(next->widget.data())) radio->click();
        return true;
    }

    // Tab passes a group of radio buttons as one stop and enters it on the
    // button that is checked.
    bool focusNextPrevChild(bool next) override {
        HWND from = ControlOf(focusWidget());
        std::vector<HWND> fromGroup;
        if (IsRadio(from)) fromGroup = GroupOf(from);
        for (std::size_t tries = 0; tries <= window_->controlOrder.size(); ++tries) {
            if (!QDialog::focusNextPrevChild(next)) return false;
            HWND now = ControlOf(focusWidget());
            if (!IsRadio(now)) return true;
            if (std::find(fromGroup.begin(), fromGroup.end(), now) != fromGroup.end()) continue;
            for (HWND c : GroupOf(now))
                if (c != now && IsRadio(c) && TakesFocus(c) &&
                    qobject_cast<QRadioButton*>(c->widget.data())->isChecked()) {
                    c->widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    break;
                }
            return true;
        }
        return true;
    }

private:
    // Edits take letters as text, list boxes to find a line.
    static bool TakesText(QObject* watched) {
        return qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
               qobject_cast<QListWidget*>(watched);
    }

    // False when typing `text` would take an edit with a typing limit past
    // it.
    static bool TypingFits(QObject* watched, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || text.isEmpty() || !text.front().isPrint()) return true;
        QVariant limit = edit->property(kTypingLimit);
        if (!limit.isValid()) return true;
        return edit->text().size() - edit->selectedText().size() + text.size() <= limit.toInt();
    }

    // A mnemonic that one control alone has chooses it: a button is
    // clicked, a label or group box passes the focus to the control it
    // names. One that several share only moves the focus, to the next of
    // them after the control that has it, so each press reaches another.
    bool Mnemonic(const QKeySequence& key) {
        std::vector<HWND> sharing;
        for (HWND c : window_->controlOrder)
            if (QKeySequence::mnemonic(MnemonicText(c)) == key && FocusFor(c)) sharing.push_back(c);
        if (sharing.empty()) return false;
        if (sharing.size() == 1) {
            HWND c = sharing.front();
            QWidget* target = FocusFor(c);
            target->setFocus(Qt::ShortcutFocusReason);
            if (auto* button = qobject_cast<QAbstractButton*>(target)) button->click();
            return true;
        }
        const auto& order = window_->controlOrder;
        auto from = std::find(order.begin(), order.end(), ControlOf(focusWidget()));
        std::size_t start =
            from == order.end() ? 0 : static_cast<std::size_t>(from - order.begin()) + 1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            HWND c = order[(start + i) % order.size()];
            if (std::find(sharing.begin(), sharing.end(), c) == sharing.end()) continue;
            QWidget* target = FocusFor(c);
            if (target == focusWidget()) continue;
            target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return true;
    }
    // The text whose '&' letter is the control's mnemonic; none for a
    // static that shows its ampersands or names no control.
    static QString MnemonicText(HWND c) {
        QWidget* w = c->widget.data();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) return label->text();
        return {};
    }
    // Where a mnemonic of `c` puts the focus: the control itself, the one a
    // label names, or the first after a group box (a radio group is entered
    // on its checked button, as Tab does). Null when that cannot take it.
    QWidget* FocusFor(HWND c) const {
        QWidget* w = c->widget.data();
        if (!w || !w->isEnabled() || !w->isVisibleTo(this)) return nullptr;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            HWND buddy = ControlOf(label->buddy());
            return buddy && TakesFocus(buddy) ? buddy->widget.data() : nullptr;
        }
        if (!qobject_cast<QGroupBox*>(w)) return w;
        const auto& order = window_->controlOrder;
        for (auto it = std::find(order.begin(), order.end(), c); it != order.end(); ++it) {
            if (*it == c || !TakesFocus(*it)) continue;
            if (IsRadio(*it))
                for (HWND r : GroupOf(*it))
                    if (IsRadio(r) && TakesFocus(r) &&
                        qobject_cast<QRadioButton*>(r->widget.data())->isChecked())
                        return r->widget.data();
            return (*it)->widget.data();
        }
        return nullptr;
    }

    HWND ControlOf(QObject* object) const {
        for (QObject* o = object; o && o != this; o = o->parent())
            for (HWND c : window_->controlOrder)
                if (c->widget == o) return c;
        return nullptr;
    }
    static bool IsRadio(HWND c) {
        return c && c->widget && qobject_cast<QRadioButton*>(c->widget.data());
    }
    bool TakesFocus(HWND c) const {
        return c->widget && c->widget->isEnabled() && c->widget->isVisibleTo(this) &&
               (c->widget->focusPolicy() & Qt::TabFocus);
    }
    // The controls from the one that starts the group of `c` up to the
    // next one that starts another.
    std::vector<HWND> GroupOf(HWND c) const {
        const auto& order = window_->controlOrder;
        auto pos = std::find(order.begin(), order.end(), c);
        if (pos == order.end()) return {c};
        auto first = pos;
        while (first != order.begin() && !((*first)->controlStyle & WS_GROUP_)) --first;
        auto last = pos + 1;
        while (last != order.end() && !((*last)->controlStyle & WS_GROUP_)) ++last;
        return {first, last};
    }

    HWND window_;
};

// Where each piece of a line split at its tabs starts, and where the last
// ends: a tab moves on to the next stop right of the text so far; past the
// last stop, stops repeat at the last spacing.
std::vector<int> TabColumns(const QStringList& parts, const std::vector<int>& stopsPx,
                            const QFontMetrics& fm) {
    std::vector<int> columns;
    int x = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            int found = -1;
            for (int s : stopsPx)
                if (s > x) {
                    found = s;
                    break;
                }
            if (found < 0) {
                int step = stopsPx.size() >= 2   ? stopsPx.back() - stopsPx[stopsPx.size() - 2]
                           : stopsPx.size() == 1 ? stopsPx.back()
                                                 : fm.averageCharWidth() * 8;
                if (step <= 0) step = fm.averageCharWidth() * 8;
                found = x + step - (x % step);
            }
            x = found;
        }
        columns.push_back(x);
        x += fm.horizontalAdvance(parts[i]);
    }
    columns.push_back(x);
    return columns;
}

// Lines with tab characters drawn at the list's tab stops.
class TabDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::vector<int> stopsPx;
    static constexpr int kIndent = 2;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(opt.state & QStyle::State_Selected
                            ? opt.palette.color(QPalette::HighlightedText)
                            : opt.palette.color(QPalette::Text));
        QStringList parts = text.split('\t');
        std::vector<int> columns = TabColumns(parts, stopsPx, QFontMetrics(opt.font));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            int x = opt.rect.left() + kIndent + columns[i];
            painter->drawText(QRect(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
        }
        painter->restore();
    }
    // As wide as the line drawn at the stops, so that a list scrolls
    // sideways over what it shows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QString text = index.data(Qt::DisplayRole).toString();
        if (!text.contains('\t')) return size;
        size.setWidth(TabColumns(text.split('\t'), stopsPx, QFontMetrics(option.font)).back() +
                      2 * kIndent);
        return size;
    }
};

// A multi-line edit that wraps at its width and takes no more text than
// it can show.
class BoundedTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QString lastGood;
    bool unbounded = false;

    int TextWidth() const {
        return viewport()->width() - 2 * static_cast<int>(document()->documentMargin());
    }
    int VisibleRows() const {
        qreal spacing = QFontMetricsF(font()).lineSpacing();
        qreal usable = viewport()->height() - 2 * document()->documentMargin();
        // The same measure FitTo sizes the edit by, so a fitted edit shows
        // exactly its rows.
        return spacing > 0 ? std::max(1, static_cast<int>(std::floor((usable + 0.5) / spacing)))
                           : 1;
    }
    std::vector<QString> ShownLines() const {
        return WrapLines(toPlainText(), font(), TextWidth());
    }
    bool Overflows() const { return static_cast<int>(ShownLines().size()) > VisibleRows(); }
    // Sized to hold exactly `columns` characters of its font on `rows` lines.
    void FitTo(int columns, int rows) {
        QFontMetricsF fm(font());
        int margin = 2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth();
        int text = static_cast<int>(std::ceil(fm.horizontalAdvance(QString(columns, 'M'))));
        int lines = static_cast<int>(std::ceil(rows * fm.lineSpacing()));
        resize(text + margin + 1, lines + margin);
    }
};

QFont DialogFont() { return QApplication::font(); }

// The smallest font a dialog is made smaller to, to fit the screen; one
// that does not fit even so scrolls.
constexpr qreal kSmallestPoints = 6;

qreal FontScale(HWND dialog) {
    auto* box = IsWindow(dialog) ? dynamic_cast<DialogWidget*>(dialog->widget.data()) : nullptr;
    return box ? box->fontScale : 1;
}

// The system's fixed-pitch font, as much smaller as the dialog's own.
QFont FixedFont(HWND dialog) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    qreal scale = FontScale(dialog);
    if (scale < 1 && fixed.pointSizeF() > 0)
        fixed.setPointSizeF(std::max(kSmallestPoints, fixed.pointSizeF() * scale));
    return fixed;
}

// Dialog units of a font: a quarter of its average character width across,
// measured over "A".."Z" and "a".."z" as dialog units always were (the
// font's own average figure is often far narrower than its letters), and
// an eighth of its height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        // Measuring lays the letters out anew, and every dialog built asks
        // three times, nearly always in one of a few fonts: each is measured
        // once.
        struct Measured {
            QString font;
            qreal width;
            int height;
        };
        // Program-wide: a cache of font measures.
        static std::vector<Measured> measured;
        const QString key = font.key();
        for (const Measured& m : measured)
            if (m.font == key) {
                charWidth_ = m.width;
                charHeight_ = m.height;
                return;
            }
        QFontMetricsF fm(font);
        // Program-wide: a cache of font measures.
        static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        charWidth_ = fm.horizontalAdvance(letters) / static_cast<qreal>(letters.size());
        charHeight_ = QFontMetrics(font).height();
        // The fonts a shrinking dialog tries are many; those kept, few.
        if (measured.size() >= 16) measured.erase(measured.begin());
        measured.push_back({key, charWidth_, charHeight_});
    }
    int X(int du) const { return static_cast<int>(std::lround(du * charWidth_ / 4)); }
    int Y(int du) const { return static_cast<int>(std::lround(du * charHeight_ / 8)); }
    // A rectangle's edges are placed each on its own, so that controls that
    // meet in units meet on the screen too.
    QRect Rect(int x, int y, int cx, int cy) const {
        return QRect(QPoint(X(x), Y(y)), QPoint(X(x + cx) - 1, Y(y + cy) - 1));
    }

private:
    qreal charWidth_ = 0;
    int charHeight_ = 0;
};

// What a static with the '&' prefix shows of its text.
QString ShownWithPrefixes(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

// A static with the '&' prefix keeps its text apart from what it shows.
void SetLabelText(QLabel* label, const QString& text, unsigned style) {
    if (style & SS_PREFIX) {
        label->setProperty("prefixedText", text);
        label->setText(ShownWithPrefixes(text));
    } else {
        label->setText(text);
    }
}

// A live dialog asked for an id it lacks is a fault of the caller (a
// template and a procedure that disagree): it is reported, not passed over.
HWND Control(HWND dialog, int id) {
    if (!IsWindow(dialog)) return nullptr;
    auto it = dialog->controls.find(id);
    if (it != dialog->controls.end()) return it->second;
    ReportProblem("dialog \"" + dialog->templateName + "\" has no control " + std::to_string(id));
    return nullptr;
}

// A file name that is not UTF-8 cannot be shown as it is: its control
// keeps its bytes beside what it shows, and gives them back while it shows
// that still.
const char* const kNameBytes = "nameBytes";
const char* const kNameShown = "nameShown";
constexpr int kNameBytesRole = Qt::UserRole;

QString ShownText(HWND c, QObject* holder, std::string_view text) {
    if (!platform_internal::HoldsFileNames(c)) return FromCp1252(text);
    QString shown = FromFileName(text);
    holder->setProperty(kNameBytes, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    holder->setProperty(kNameShown, shown);
    return shown;
}

std::string StoredText(HWND c, const QObject* holder, const QString& shown) {
    if (!platform_internal::HoldsFileNames(c)) return ToCp1252(shown);
    QVariant bytes = holder->property(kNameBytes);
    if (bytes.isValid() && holder->property(kNameShown).toString() == shown)
        return bytes.toByteArray().toStdString();
    return ToFileName(shown);
}

QListWidgetItem* ListLine(HWND c, std::string_view text) {
    if (!platform_internal::HoldsFileNames(c)) {
        auto* line = new QListWidgetItem(FromCp1252(text));
        // A screen reader says nothing for a tab: the columns are read
        // apart with a pause between them.
        if (line->text().contains('\t')) {
            QString spoken = line->text();
            spoken.replace(QRegularExpression("\\t+"), ", ");
            line->setData(Qt::AccessibleTextRole, spoken);
        }
        return line;
    }
    auto* line = new QListWidgetItem(FromFileName(text));
    line->setData(kNameBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return line;
}

template <typename W>
W* ControlWidget(HWND dialog, int id) {
    HWND c = Control(dialog, id);
    if (!c || !c->widget) return nullptr;
    W* w = qobject_cast<W*>(c->widget.data());
    if (!w)
        ReportProblem("control " + std::to_string(id) + " of dialog \"" + dialog->templateName +
                      "\" is a " + c->widget->metaObject()->className() + ", not a " +
                      W::staticMetaObject.className());
    return w;
}

void Notify(HWND dialog, int id, UINT code) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code),
                reinterpret_cast<LPARAM>(Control(dialog, id)));
}

QWidget* BuildCheckBox(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* box = new QCheckBox(FromCp1252(t.text), parent);
    int id = t.id;
    bool automatic = (t.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    QObject::connect(box, &QAbstractButton::clicked, box, [dialog, id, box, automatic] {
        // A plain check box changes only when the procedure says so.
        if (!automatic) {
            QSignalBlocker block(box);
            box->setChecked(!box->isChecked());
        }
        Notify(dialog, id, BN_CLICKED);
    });
    return box;
}

// An automatic radio button clears the others of its group: from the
// control that starts the group up to the next one that starts another.
void ClearRadioGroup(HWND dialog, int id) {
    HWND self = Control(dialog, id);
    auto& order = dialog->controlOrder;
    auto pos = std::find(order.begin(), order.end(), self);
    if (pos == order.end()) return;
    auto first = pos;
    while (first != order.begin() && !((*first)->controlStyle & WS_GROUP_)) --first;
    auto last = pos + 1;
    while (last != order.end() && !((*last)->controlStyle & WS_GROUP_)) ++last;
    for (auto it = first; it != last; ++it) {
        if (*it == self || ((*it)->controlStyle & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
        if (auto* r = qobject_cast<QRadioButton*>((*it)->widget.data())) r->setChecked(false);
    }
}

QWidget* BuildRadioButton(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* radio = new QRadioButton(FromCp1252(t.text), parent);
    int id = t.id;
    bool automatic = (t.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QAbstractButton::clicked, radio, [dialog, id, radio, automatic] {
        QSignalBlocker block(radio);
        if (!automatic) {
            radio->setChecked(!radio->isChecked());
        } else {
            radio->setChecked(true);
            ClearRadioGroup(dialog, id);
        }
        Notify(dialog, id, BN_CLICKED);
    });
    return radio;
}

QWidget* BuildPushButton(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* button = new QPushButton(FromCp1252(t.text), parent);
    int id = t.id;
    button->setAutoDefault(false);
    if ((t.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) button->setDefault(true);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [dialog, id] { Notify(dialog, id, BN_CLICKED); });
    return button;
}

QWidget* BuildButton(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    switch (t.style & BS_TYPEMASK) {
    case BS_GROUPBOX: return new QGroupBox(FromCp1252(t.text), parent);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return BuildCheckBox(dialog, parent, t);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return BuildRadioButton(dialog, parent, t);
    default: return BuildPushButton(dialog, parent, t);
    }
}

QWidget* BuildMultiLineEdit(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* edit = new BoundedTextEdit(parent);
    int id = t.id;
    edit->setPlainText(FromCp1252(t.text));
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    if (t.style & ES_FIXEDFONT) edit->setFont(FixedFont(dialog));
    edit->lastGood = edit->toPlainText();
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [dialog, id, edit] {
        if (!edit->unbounded && edit->Overflows()) {
            // Refuse what would not be seen.
            QSignalBlocker block(edit);
            QTextCursor cursor = edit->textCursor();
            int pos = cursor.position();
            int removed = static_cast<int>(edit->toPlainText().size() - edit->lastGood.size());
            edit->setPlainText(edit->lastGood);
            cursor = edit->textCursor();
            cursor.setPosition(
                std::max(0, std::min(pos - removed, static_cast<int>(edit->lastGood.size()))));
            edit->setTextCursor(cursor);
            QApplication::beep();
            return;
        }
        edit->lastGood = edit->toPlainText();
        Notify(dialog, id, EN_CHANGE);
    });
    return edit;
}

QWidget* BuildEdit(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    if (t.style & ES_MULTILINE) return BuildMultiLineEdit(dialog, parent, t);
    auto* edit = new QLineEdit(FromCp1252(t.text), parent);
    int id = t.id;
    if (t.style & ES_FIXEDFONT) edit->setFont(FixedFont(dialog));
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [dialog, id] { Notify(dialog, id, EN_CHANGE); });
    return edit;
}

// The font size the templates' pictures were drawn beside.
constexpr qreal kDrawnForPoints = 10;

QWidget* BuildStatic(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* label = new QLabel(parent);
    unsigned type = t.style & SS_TYPEMASK;
    if (type == SS_ICON) {
        int size = static_cast<int>(std::lround(32 * FontScale(dialog)));
        // In a desktop font larger than the dialogs were drawn for, the
        // pictures grow with the text, within their place in the template.
        const qreal points = QFontInfo(parent->font()).pointSizeF();
        if (points > kDrawnForPoints) {
            DialogUnits units(parent->font());
            int room = std::min(units.X(t.cx), units.Y(t.cy));
            size = std::max(
                size,
                std::min(room, static_cast<int>(std::lround(size * points / kDrawnForPoints))));
        }
        label->setPixmap(LegibleOn(IconPixmap(t.text.c_str(), size),
                                   label->palette().color(label->backgroundRole())));
        label->setFixedSize(size, size);
        return label;
    }
    SetLabelText(label, FromCp1252(t.text), t.style);
    label->setTextFormat(Qt::PlainText);
    // A one-line static clips what does not fit, as it always has.
    label->setWordWrap(t.cy >= 16);
    Qt::Alignment a = type == SS_CENTER  ? Qt::AlignHCenter
                      : type == SS_RIGHT ? Qt::AlignRight
                                         : Qt::AlignLeft;
    label->setAlignment(a | Qt::AlignTop);
    return label;
}

QWidget* BuildListBox(HWND dialog, QWidget* parent, const ControlTemplate& t) {
    auto* list = new QListWidget(parent);
    int id = t.id;
    list->setItemDelegate(new TabDelegate(list));
    list->setUniformItemSizes(true);
    // Only a list made with a horizontal scroll bar scrolls sideways.
    if (!(t.style & WS_HSCROLL_)) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (t.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        list->setSelectionMode(t.style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::ExtendedSelection);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [dialog, id] { Notify(dialog, id, LBN_SELCHANGE); });
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        // The line the keyboard is on is the one chosen, also the first
        // line a list with no choice yet takes the focus on, and one the
        // user tries to take back with Ctrl. The program's own changes,
        // made with the list's signals blocked, keep what they set.
        auto choose = [list] {
            QModelIndex current = list->currentIndex();
            if (!list->signalsBlocked() && current.isValid() &&
                !list->selectionModel()->isSelected(current))
                list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        };
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                         choose);
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                         choose);
    }
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [dialog, id] { Notify(dialog, id, LBN_DBLCLK); });
    return list;
}

QWidget* BuildControl(HWND dialog, QWidget* parent, const ControlTemplate& t,
                      const DialogUnits& units) {
    QWidget* w = nullptr;
    switch (t.cls) {
    case ControlTemplate::Class::Button: w = BuildButton(dialog, parent, t); break;
    case ControlTemplate::Class::Edit: w = BuildEdit(dialog, parent, t); break;
    case ControlTemplate::Class::Static: w = BuildStatic(dialog, parent, t); break;
    case ControlTemplate::Class::ListBox: w = BuildListBox(dialog, parent, t); break;
    }
    w->setGeometry(units.Rect(t.x, t.y, t.cx, t.cy));
    if (t.style & WS_DISABLED_) w->setEnabled(false);
    bool focusable = t.style & WS_TABSTOP_;
    if (!focusable && t.cls != ControlTemplate::Class::Static &&
        t.cls != ControlTemplate::Class::Button)
        focusable = true;
    if (t.cls == ControlTemplate::Class::Button && !(t.style & WS_TABSTOP_) &&
        (t.style & BS_TYPEMASK) != BS_GROUPBOX)
        focusable = true;
    if (t.cls != ControlTemplate::Class::Static)
        w->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::ClickFocus);
    return w;
}

}  // namespace

namespace {

// The size of a dialog in a font, never so narrow that the title bar cuts
// the caption unless the screen is narrower.
QSize DialogSize(const DialogTemplate* t, const QFont& font, int screenWidth) {
    DialogUnits units(font);
    QString caption = FromCp1252(t->caption);
    int captionWidth = caption.isEmpty() ? 0 : std::min(CaptionWidth(caption, font), screenWidth);
    return {std::max(units.X(t->cx), captionWidth), units.Y(t->cy)};
}

bool Within(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// The dialog font, or where the dialog would not fit the screen in it, the
// largest smaller one in which it does, down to the smallest readable.
QFont FittingFont(const DialogTemplate* t, QSize room) {
    QFont font = DialogFont();
    if (Within(DialogSize(t, font, room.width()), room)) return font;
    qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    while (points > kSmallestPoints) {
        points = std::max(kSmallestPoints, points - 0.5);
        font.setPointSizeF(points);
        if (Within(DialogSize(t, font, room.width()), room)) break;
    }
    return font;
}

// The view of a dialog's page that scrolls. The control that takes the
// focus scrolls into view, with a margin round it where the view has
// room, else as much of it as the view holds from its start, where its
// text begins.
class PageView : public QScrollArea {
public:
    PageView(QWidget* parent, QMargins margins) : QScrollArea(parent), margins_(margins) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now)) Show(now);
        });
    }

protected:
    // Tab and Backtab move on as in any dialog; the focus that changes
    // scrolls. QScrollArea's own is passed over on purpose: it scrolls to
    // the next control itself, and Show would scroll a second time.
    bool focusNextPrevChild(bool next) override {
        return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
    }

private:
    void Show(QWidget* control) {
        QRect r(control->mapTo(widget(), QPoint(0, 0)), control->size());
        Show(horizontalScrollBar(), r.left(), r.right() + 1, margins_.left(), viewport()->width());
        Show(verticalScrollBar(), r.top(), r.bottom() + 1, margins_.top(), viewport()->height());
    }
    static void Show(QScrollBar* bar, int start, int end, int margin, int view) {
        if (end - start + 2 * margin > view)
            bar->setValue(start);
        else if (start - margin < bar->value())
            bar->setValue(start - margin);
        else if (end + margin > bar->value() + view)
            bar->setValue(end + margin - view);
    }

    QMargins margins_;
};

// Where a dialog does not fit the screen even in the smallest font, its
// controls go on a page of the template's size that scrolls inside it.
QWidget* ScrollingPage(QDialog* dialog, QSize page, QSize room, const DialogUnits& units) {
    auto* view = new PageView(dialog, QMargins(units.X(4), units.Y(4), units.X(4), units.Y(4)));
    auto* content = new QWidget;
    content->setFixedSize(page);
    view->setWidget(content);
    int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    bool across = page.width() > room.width(), down = page.height() > room.height();
    down = down || (across && page.height() + bar > room.height());
    across = across || (down && page.width() + bar > room.width());
    QSize size(std::min(room.width(), page.width() + (down ? bar : 0)),
               std::min(room.height(), page.height() + (across ? bar : 0)));
    dialog->setFixedSize(size);
    view->setGeometry(0, 0, size.width(), size.height());
    return content;
}

// The dialog and its controls, built from the template and not yet shown.
HWND BuildDialog(const DialogTemplate* t, HWND owner, DLGPROC proc, DialogWidget*& dialog) {
    auto* window = new Window;
    window->kind = Window::Kind::Dialog;
    window->dlgProc = proc;
    window->parent = owner;
    window->templateName = t->name;
    QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
    dialog = new DialogWidget(window, ownerWidget);
    dialog->setWindowTitle(FromCp1252(t->caption));
    // Controls have their places in dialog units, so a dialog too large
    // for the screen is built whole in a smaller font rather than cut.
    QSize room = RoomOnScreen(dialog);
    QFont font = FittingFont(t, room);
    dialog->setFont(font);
    if (font != DialogFont())
        dialog->fontScale = QFontInfo(font).pointSizeF() / QFontInfo(DialogFont()).pointSizeF();
    DialogUnits units(dialog->font());
    QSize size = DialogSize(t, font, room.width());
    QWidget* page = dialog;
    if (Within(size, room))
        dialog->setFixedSize(size);
    else
        page = ScrollingPage(dialog, size, room, units);
    ManageTopLevel(dialog);
    window->widget = dialog;
    Register(window);

    QLabel* pendingBuddy = nullptr;
    for (const ControlTemplate& ct : t->controls) {
        QWidget* w = BuildControl(window, page, ct, units);
        auto* control = new Window;
        control->kind = Window::Kind::Control;
        control->id = ct.id;
        control->parent = window;
        control->widget = w;
        control->controlStyle = ct.style;
        Register(control);
        if (ct.id != -1 && !window->controls.emplace(ct.id, control).second)
            ReportProblem("dialog \"" + t->name + "\" has two controls " + std::to_string(ct.id));
        window->controlOrder.push_back(control);
        // Mnemonics and the arrow keys of radio buttons are the dialog's.
        w->installEventFilter(dialog);
        // A static's mnemonic moves to the control after it.
        if (pendingBuddy && ct.cls != ControlTemplate::Class::Static) {
            pendingBuddy->setBuddy(w);
            pendingBuddy = nullptr;
        }
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !(ct.style & SS_PREFIX) && ct.text.find('&') != std::string::npos) {
            label->setTextFormat(Qt::PlainText);
            label->setText(FromCp1252(ct.text));
            pendingBuddy = label;
        }
    }
    platform_internal::ExposeDialogControls(window);

    return window;
}

// The procedure's WM_INITDIALOG, and the focus on the first control that
// takes it unless the procedure set it.
void InitDialog(HWND window, DLGPROC proc, LPARAM param) {
    BOOL setDefaultFocus = proc ? proc(window, WM_INITDIALOG, 0, param) : 1;
    if (setDefaultFocus) {
        for (HWND c : window->controlOrder)
            if (c->widget && c->widget->focusPolicy() == Qt::StrongFocus &&
                c->widget->isEnabled()) {
                c->widget->setFocus();
                break;
            }
    }
}

class QtDialogRunner final : public DialogRunner {
public:
    void RunModal(HWND dialog) override { RunModalLoop(dialog); }
};

// Program-wide: the installed implementation of an interface tests replace.
DialogRunner* g_runner = nullptr;

}  // namespace

DialogRunner& DialogRunner::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static QtDialogRunner qt;
    return g_runner ? *g_runner : qt;
}

void DialogRunner::Install(DialogRunner* runner) { g_runner = runner; }

void platform_internal::RunModalLoop(HWND dialog) {
    if (dialog->ended) return;
    QEventLoop loop;
    dialog->loop = &loop;
    loop.exec();
    dialog->loop = nullptr;
}

namespace {

// A name no template has is a fault of the caller, as a control id its
// dialog lacks is: reported, and the call fails as the system's would.
const DialogTemplate* KnownTemplate(const char* templateName) {
    const DialogTemplate* t = FindDialogTemplate(templateName);
    if (!t)
        ReportProblem("no dialog template \"" + std::string(templateName ? templateName : "") +
                      "\"");
    return t;
}

}  // namespace

int DialogBox(const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = KnownTemplate(templateName);
    if (!t || !DialogRunner::The().MayCreate(templateName)) return -1;
    DialogWidget* dialog = nullptr;
    HWND window = BuildDialog(t, owner, proc, dialog);
    QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
    EnterModal();
    InitDialog(window, proc, param);
    if (!window->ended) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        DialogRunner::The().RunModal(window);
    }
    LeaveModal();
    int result = window->ended ? window->result : 0;
    // Out of use first, so that nothing its widgets say while they go
    // reaches the procedure.
    for (HWND c : window->controlOrder) c->destroyed = true;
    window->destroyed = true;
    dialog->hide();
    // The owner takes the keyboard back, as it does when a dialog ends.
    if (ownerWidget && ownerWidget->isVisible()) ownerWidget->activateWindow();
    // Its loop has returned, so nothing of it is still on the stack; gone
    // at once, its mnemonics leave the shortcut map with it.
    delete dialog;
    std::vector<HWND> controls = window->controlOrder;
    for (HWND c : controls) Unregister(c);
    Unregister(window);
    return result;
}

HWND CreateDialog(const char* templateName, HWND owner, DLGPROC proc) {
    const DialogTemplate* t = KnownTemplate(templateName);
    if (!t || !DialogRunner::The().MayCreate(templateName)) return nullptr;
    DialogWidget* dialog = nullptr;
    HWND window = BuildDialog(t, owner, proc, dialog);
    InitDialog(window, proc, 0);
    if (!IsWindow(window)) return nullptr;
    dialog->show();
    // A modeless box takes the keyboard as it opens: the progress box's
    // Cancel is the one thing the user can press while a job runs.
    dialog->activateWindow();
    DialogRunner::The().StartModeless(window);
    return IsWindow(window) ? window : nullptr;
}

void EndDialog(HWND dialog, int result) {
    if (!IsWindow(dialog) || dialog->kind != Window::Kind::Dialog) return;
    dialog->ended = true;
    dialog->result = result;
    if (dialog->loop) dialog->loop->quit();
}

HWND GetDlgItem(HWND dialog, int id) { return Control(dialog, id); }

int GetDlgCtrlID(HWND control) { return IsWindow(control) ? control->id : 0; }

void SetDlgItemText(HWND dialog, int id, std::string_view text) {
    HWND c = Control(dialog, id);
    if (!c || !c->widget) return;
    platform_internal::ScreenOutput::The().ControlTextSet(dialog, id, text);
    QWidget* w = c->widget;
    QString s = ShownText(c, w, text);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setProperty("unbounded", true);
        m->setPlainText(s);
        m->setProperty("unbounded", false);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        SetLabelText(l, s, c->controlStyle);
        platform_internal::AnnounceCounter(l);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(s);
}

std::string GetDlgItemText(HWND dialog, int id) {
    HWND c = Control(dialog, id);
    if (!c || !c->widget) return {};
    QWidget* w = c->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return StoredText(c, w, e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return StoredText(c, w, m->toPlainText());
    if (auto* l = qobject_cast<QLabel*>(w))
        return StoredText(c, w,
                          l->property("prefixedText").isValid()
                              ? l->property("prefixedText").toString()
                              : l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return ToCp1252(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return ToCp1252(g->title());
    return {};
}

void CheckDlgButton(HWND dialog, int id, UINT state) {
    if (auto* b = ControlWidget<QAbstractButton>(dialog, id)) {
        QSignalBlocker block(b);
        b->setChecked(state == BST_CHECKED);
    }
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    auto* b = ControlWidget<QAbstractButton>(dialog, id);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CheckRadioButton(HWND dialog, int first, int last, int id) {
    for (int i = first; i <= last; ++i)
        CheckDlgButton(dialog, i, i == id ? BST_CHECKED : BST_UNCHECKED);
}

namespace {
// The control that had the keyboard in each window while it is disabled:
// it has it again once the window is enabled.
std::map<HWND, QPointer<QWidget>> g_focusWhileDisabled;
}  // namespace

void EnableWindow(HWND window, bool enable) {
    if (!IsWindow(window) || !window->widget) return;
    QWidget* w = window->widget;
    if (!enable && w->isEnabled() && w->focusWidget())
        g_focusWhileDisabled[window] = w->focusWidget();
    w->setEnabled(enable);
    if (enable) {
        auto saved = g_focusWhileDisabled.find(window);
        if (saved == g_focusWhileDisabled.end()) return;
        QPointer<QWidget> focus = saved->second;
        g_focusWhileDisabled.erase(saved);
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // A disabled window still leaves the windows it owns to the user: a
    // job's progress box takes Cancel while the main window is off.
    for (QObject* child : w->children())
        if (auto* owned = qobject_cast<QWidget*>(child);
            owned && owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled))
            owned->setEnabled(true);
}

bool IsWindowEnabled(HWND window) {
    return IsWindow(window) && window->widget && window->widget->isEnabled();
}

void SetFocus(HWND window) {
    if (!IsWindow(window) || !window->widget) return;
    QWidget* w = window->widget;
    if (auto* main = qobject_cast<QWidget*>(w); main && main->focusProxy())
        main->focusProxy()->setFocus();
    else
        w->setFocus();
}

void EditLimitText(HWND dialog, int id, int limit) {
    if (auto* e = ControlWidget<QLineEdit>(dialog, id)) e->setMaxLength(limit > 0 ? limit : 32767);
}

void EditLimitTyping(HWND dialog, int id, int limit) {
    if (auto* e = ControlWidget<QLineEdit>(dialog, id)) {
        e->setMaxLength(32767);
        e->setProperty(kTypingLimit, limit);
    }
}

void EditSetSel(HWND dialog, int id, int start, int end) {
    HWND c = Control(dialog, id);
    if (auto* m = c ? qobject_cast<QPlainTextEdit*>(c->widget.data()) : nullptr) {
        int len = static_cast<int>(m->toPlainText().size());
        if (end < 0 || end > len) end = len;
        QTextCursor cursor(m->document());
        cursor.setPosition(std::clamp(start, 0, end));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m->setTextCursor(cursor);
        return;
    }
    if (auto* e = ControlWidget<QLineEdit>(dialog, id)) {
        int len = static_cast<int>(e->text().size());
        if (end < 0 || end > len) end = len;
        if (start < 0) start = 0;
        e->setSelection(start, end - start);
    }
}

std::vector<std::string> EditVisibleLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND c = Control(dialog, id);
    auto* m = c ? dynamic_cast<BoundedTextEdit*>(c->widget.data()) : nullptr;
    if (!m) return lines;
    for (const QString& line : m->ShownLines()) lines.push_back(ToCp1252(line));
    return lines;
}

void EditFitText(HWND dialog, int id, int columns, int rows) {
    HWND c = Control(dialog, id);
    if (auto* m = c ? dynamic_cast<BoundedTextEdit*>(c->widget.data()) : nullptr)
        m->FitTo(columns, rows);
}

void SetPictureText(HWND dialog, int id, std::string_view name, std::string_view description) {
    HWND c = Control(dialog, id);
    if (!c || !c->widget) return;
    c->widget->setAccessibleName(FromCp1252(name));
    c->widget->setAccessibleDescription(FromCp1252(description));
}

void SetControlDescription(HWND dialog, int id, std::string_view description) {
    if (HWND c = Control(dialog, id); c && c->widget)
        c->widget->setAccessibleDescription(FromCp1252(description));
}

void SetFixedFont(HWND dialog, int id) {
    if (HWND c = Control(dialog, id); c && c->widget) c->widget->setFont(FixedFont(dialog));
}

int ListAddString(HWND dialog, int id, std::string_view text) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return LB_ERR;
    // Only the user's choice of a line notifies the owner.
    QSignalBlocker block(l);
    l->addItem(ListLine(Control(dialog, id), text));
    return l->count() - 1;
}

int ListInsertString(HWND dialog, int id, int index, std::string_view text) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return LB_ERR;
    if (index < 0 || index > l->count()) index = l->count();
    QSignalBlocker block(l);
    l->insertItem(index, ListLine(Control(dialog, id), text));
    return index;
}

int ListDeleteString(HWND dialog, int id, int index) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    QSignalBlocker block(l);
    delete l->takeItem(index);
    return l->count();
}

void ListResetContent(HWND dialog, int id) {
    if (auto* l = ControlWidget<QListWidget>(dialog, id)) l->clear();
}

int ListGetCount(HWND dialog, int id) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    return l ? l->count() : LB_ERR;
}

std::string ListGetText(HWND dialog, int id, int index) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l || index < 0 || index >= l->count()) return {};
    QVariant bytes = l->item(index)->data(kNameBytesRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : ToCp1252(l->item(index)->text());
}

int ListSetCurSel(HWND dialog, int id, int index) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return LB_ERR;
    QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        l->setCurrentRow(-1);
        l->clearSelection();
        return LB_ERR;
    }
    l->setCurrentRow(index);
    return index;
}

int ListGetCurSel(HWND dialog, int id) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return LB_ERR;
    int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : LB_ERR;
}

int ListFindString(HWND dialog, int id, int start, std::string_view prefix) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l || l->count() == 0) return LB_ERR;
    QString p = platform_internal::HoldsFileNames(Control(dialog, id)) ? FromFileName(prefix)
                                                                       : FromCp1252(prefix);
    int n = l->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((start < 0 ? -1 : start) + k) % n;
        if (l->item(i)->text().startsWith(p, Qt::CaseInsensitive)) return i;
    }
    return LB_ERR;
}

void ListSetSel(HWND dialog, int id, bool select, int index) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return;
    QSignalBlocker block(l);
    for (int i = 0; i < l->count(); ++i)
        if (index < 0 || i == index) l->item(i)->setSelected(select);
}

bool ListGetSel(HWND dialog, int id, int index) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

std::vector<int> ListGetSelItems(HWND dialog, int id) {
    std::vector<int> rows;
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return rows;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

void ListSetTabStops(HWND dialog, int id, const std::vector<int>& stops) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l) return;
    auto* d = dynamic_cast<TabDelegate*>(l->itemDelegate());
    if (!d) return;
    DialogUnits units(l->font());
    d->stopsPx.clear();
    for (int s : stops) d->stopsPx.push_back(units.X(s));
    l->viewport()->update();
}

int platform_internal::CaptionWidth(const QString& caption, const QFont& font) {
    // Laying a caption out in bold is slow, and every box asks twice: each
    // caption's width is kept for the font it was measured in. The
    // captions are few.
    static std::map<std::pair<QString, QString>, int> measured;
    std::pair<QString, QString> key{caption, font.key()};
    auto known = measured.find(key);
    if (known != measured.end()) return known->second;
    // Title bars often show their caption in bold, in the desktop's title
    // font where it has one, beside the window's icon and up to four
    // buttons, each about as wide as the bar is high, with room between and
    // around them: a window manager cuts a caption that lacks any of it.
    QFont bold = font;
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (bold.pointSizeF() > 0 && title.pointSizeF() > bold.pointSizeF())
        bold.setPointSizeF(title.pointSizeF());
    bold.setBold(true);
    QFontMetrics fm(bold);
    int bar = fm.height() + 8;
    int width = fm.horizontalAdvance(caption) + 6 * bar;
    if (measured.size() >= 256) measured.clear();
    measured.emplace(std::move(key), width);
    return width;
}

std::vector<int> platform_internal::TabbedTextColumns(QListWidget* list, const QString& text) {
    auto* d = list ? dynamic_cast<TabDelegate*>(list->itemDelegate()) : nullptr;
    std::vector<int> columns = TabColumns(text.split('\t'), d ? d->stopsPx : std::vector<int>{},
                                          QFontMetrics(list->font()));
    for (int& x : columns) x += TabDelegate::kIndent;
    return columns;
}

void ListSetHorizontalExtent(HWND dialog, int id, int pixels) {
    auto* l = ControlWidget<QListWidget>(dialog, id);
    if (!l || !(Control(dialog, id)->controlStyle & WS_HSCROLL_)) return;
    l->setHorizontalScrollBarPolicy(pixels > l->viewport()->width() ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    l->setProperty("extent", pixels);
}

bool DlgDirList(HWND dialog, const std::string& pathPattern, int listId, int staticId) {
    FileSystem& fs = ProgramFileSystem();
    std::string directory, pattern;
    SplitPath(pathPattern, directory, pattern);
    if (!directory.empty() && fs.ChangeFolder(directory) != 0) return false;
    std::string here;
    if (fs.CurrentFolder(here) != 0) return false;
    // What a listing lists and shows are file names, whatever the template says.
    for (int id : {listId, staticId})
        if (HWND c = id ? Control(dialog, id) : nullptr) c->controlStyle |= TEXT_FILENAMES;
    if (staticId) SetDlgItemText(dialog, staticId, here);
    if (!listId) return true;
    std::vector<FolderEntry> entries;
    fs.ListFolder(here, entries);
    std::vector<std::string> files, folders;
    for (const FolderEntry& entry : entries) {
        if (entry.folder)
            folders.push_back("[" + entry.name + "]");
        else if (MatchesPattern(entry.name, pattern.empty() ? "*" : pattern))
            files.push_back(entry.name);
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    if (here != "/") folders.insert(folders.begin(), "[..]");
    ListResetContent(dialog, listId);
    for (const std::string& f : files) ListAddString(dialog, listId, f);
    for (const std::string& f : folders) ListAddString(dialog, listId, f);
    return true;
}

bool DlgDirSelect(HWND dialog, std::string& selected, int listId) {
    std::string line = ListGetText(dialog, listId, ListGetCurSel(dialog, listId));
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        selected = line.substr(1, line.size() - 2) + "/";
        return true;
    }
    selected = line;
    return false;
}

bool platform_internal::HoldsFileNames(HWND control) {
    return IsWindow(control) && control->kind == Window::Kind::Control &&
           (control->controlStyle & TEXT_FILENAMES);
}

namespace platform_internal {

std::vector<QString> WrapLines(const QString& text, const QFont& font, int width) {
    std::vector<QString> lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
            ++count;
        }
        layout.endLayout();
        if (count == 0) lines.push_back(QString());
    }
    return lines;
}

}  // namespace platform_internal
