/*
 * Gives Qt's accessibility layer its own interfaces for widgets the program paints or handles
 * itself, and sends the events that tell a screen reader what changed. Widgets carry marks in
 * dynamic properties; Factory reads them when Qt first asks for an interface, and a null answer
 * leaves the widget to Qt. Qt keeps the interface it made, so a mark set later needs the kept one
 * dropped. A painted list stores no rows: each question calls the window's callback again, and a
 * row is known by its key, not its position. NotifyAccessibleRows compares the current rows with
 * those last told and sends the differences.
 */
#include "platform/accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <limits>
#include <map>
#include <set>

#include "platform/accessible_p.h"
#include "platform/cp1252.h"
#include "platform/mainwidget.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

// Dynamic properties that choose our interface for a widget; our widgets
// have no meta-object of their own to be told apart by.
constexpr char kKind[] = "lumitapeAccessible";
// Its presence alone makes a label a counter, as Factory and AnnounceCounter test isValid(); an
// empty value just leaves the number to be read without a name.
constexpr char kCounterName[] = "lumitapeCounterName";

// A label's text as read: without the '&' of its mnemonic ("&&" is one '&').
QString Spoken(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an '&' is taken as it stands, so "Save &As" gives "Save As" and "A
        // && B" gives "A & B". An '&' at the very end has nothing to take and is dropped.
        if (text[i] == '&' && ++i == text.size()) break;
        shown += text[i];
    }
    // Line breaks and runs of blanks become one space each, for text wrapped over several lines.
    return shown.simplified();
}

// The name is exactly what MarkAsText stored as the accessible name, and empty when nothing is
// stored; none of Qt's fallbacks for a name apply.
class TextInterface : public QAccessibleWidget {
public:
    explicit TextInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

class AlertInterface : public QAccessibleWidget {
public:
    explicit AlertInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}
};

// A main window is a frame with its caption, not a plain panel.
class FrameInterface : public QAccessibleWidget {
public:
    explicit FrameInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// Our radio buttons clear each other themselves, as the program says;
// Qt's own interface takes a button that is not exclusive for a check box.
class RadioInterface : public QAccessibleWidget {
public:
    explicit RadioInterface(QRadioButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        // An accessible name set on the button wins over its own caption.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Spoken(Button()->text());
        return QAccessibleWidget::text(t);
    }
    // The base interface knows nothing of check marks, so both flags are added here; without
    // `checkable` a client would not expect a checked state at all.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    // click() goes the same way as a user's click, so the program's own handling clears the other
    // buttons of the group.
    void doAction(const QString& name) override {
        if (name == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A number a progress box counts up: read as its label and value.
class CounterInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CounterInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QLabel* Label() const { return static_cast<QLabel*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        QString name = Label()->property(kCounterName).toString();
        // With the name "Records" and the text "12" this reads "Records 12".
        return name.isEmpty() ? Label()->text() : name + " " + Label()->text();
    }
    // Qt finds the value interface through this call and not by a cast of its own; without it the
    // four value methods would never be asked.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // A text that is not a number counts as 0.
    QVariant currentValue() const override { return Label()->text().toLongLong(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return std::numeric_limits<int>::max(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

class RowInterface;

// A client area that paints rows of its own: a list of them.
class RowsInterface : public QAccessibleWidget {
public:
    explicit RowsInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::List) {}
    ~RowsInterface() override;
    QWidget* Widget() const { return widget(); }

    // Runs the callback each time, so two calls may differ: a method that needs both a size and an
    // element takes one copy and works on that. A window that is gone or has no callback gives an
    // empty list.
    std::vector<AccessibleRow> Rows() const {
        HWND window = platform_internal::HandleOfWidget(widget()->window());
        if (!IsWindow(window) || !window->accessibleRows) return {};
        return window->accessibleRows();
    }
    QAccessibleInterface* Item(int key) const;
    int childCount() const override { return static_cast<int>(Rows().size()); }
    QAccessibleInterface* child(int index) const override {
        std::vector<AccessibleRow> rows = Rows();
        if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
        // The position is turned into a key here, so the item goes on standing for the same record
        // after the rows scroll.
        return Item(rows[static_cast<std::size_t>(index)].key);
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        // Only the height decides; x is not looked at. With rows of 16 pixels from 0, y = 15 is in
        // the first row and y = 16 in the second.
        for (const AccessibleRow& r : Rows())
            if (at.y() >= r.top && at.y() < r.top + r.height) return Item(r.key);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!widget()->hasFocus()) return nullptr;
        std::vector<AccessibleRow> rows = Rows();
        return rows.empty() ? nullptr : Item(rows.front().key);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Records");
        return QAccessibleWidget::text(t);
    }
    // What the last notice told, to tell only what changed.
    int lastTop = -1;
    // Keys of rows on the screen. A new interface starts with both sets empty, so its first notice
    // tells of every row.
    std::set<int> lastSelected;
    std::set<int> lastShown;

private:
    // Items made so far, by key. An entry stays when its row leaves the screen, so a returning row
    // gets its old item. Mutable because the const questions of Qt create items on demand.
    mutable std::map<int, QAccessible::Id> items_;
};

// One row, held as a key and looked up anew for each question. The list is not owned; it deletes
// its items in its destructor, so `list_` holds for as long as they exist.
class RowInterface : public QAccessibleInterface {
public:
    RowInterface(const RowsInterface* list, int key) : list_(list), key_(key) {}
    // When the key is not on the screen, `row` and `index` keep what the caller put in them.
    bool Find(AccessibleRow& row, int* index = nullptr) const {
        std::vector<AccessibleRow> rows = list_->Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == key_) {
                row = rows[i];
                if (index) *index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    // A row scrolled off the screen is still valid, as clients may hold its item; it then answers
    // with an empty name and rectangle and an invisible state.
    bool isValid() const override { return list_->isValid(); }
    // There is no QObject behind a row, so events for it must be built from the interface, and it
    // must be registered to have an id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return const_cast<RowsInterface*>(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        AccessibleRow row;
        if (t != QAccessible::Name || !Find(row)) return {};
        return FromCp1252(row.text);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        AccessibleRow row;
        if (!Find(row)) return {};
        QWidget* w = list_->Widget();
        return QRect(w->mapToGlobal(QPoint(0, row.top)), QSize(w->width(), row.height));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        AccessibleRow row;
        int index = -1;
        if (!Find(row, &index)) {
            s.invisible = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.selected = row.selected;
        // The top row has the focus, by the same rule as focusChild() of the list; the two must
        // agree.
        s.focused = index == 0 && list_->Widget()->hasFocus();
        return s;
    }
    int Key() const { return key_; }

private:
    const RowsInterface* list_;
    int key_;
};

// Qt drops an interface along with its QObject, but rows have none, so nothing else would free
// them.
RowsInterface::~RowsInterface() {
    for (const auto& [key, id] : items_) QAccessible::deleteAccessibleInterface(id);
}

// The same key gives the same item each time. Registering hands the item to Qt's cache; only the
// id is kept here, for finding and deleting it.
QAccessibleInterface* RowsInterface::Item(int key) const {
    auto it = items_.find(key);
    if (it != items_.end()) return QAccessible::accessibleInterface(it->second);
    auto* item = new RowInterface(this, key);
    items_[key] = QAccessible::registerAccessibleInterface(item);
    return item;
}

// Compares keys, not pointers; an interface of another kind or a row off the screen gives -1.
int RowsInterface::indexOfChild(const QAccessibleInterface* child) const {
    auto* row = dynamic_cast<const RowInterface*>(child);
    if (!row) return -1;
    std::vector<AccessibleRow> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == row->Key()) return static_cast<int>(i);
    return -1;
}

// The marks are tested before the widget's class, so a marked label is read by its mark and not as
// a counter.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    QString kind = object->property(kKind).toString();
    if (kind == "rows") return new RowsInterface(w);
    if (kind == "text") return new TextInterface(w);
    if (kind == "alert") return new AlertInterface(w);
    if (kind == "frame") return new FrameInterface(w);
    if (auto* radio = qobject_cast<QRadioButton*>(w)) return new RadioInterface(radio);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->property(kCounterName).isValid())
        return new CounterInterface(label);
    return nullptr;
}

// Whether the control has no text of its own to be named by.
bool NeedsLabel(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QListWidget*>(w);
}

// The "prefixedText" property, when set, goes before the text the label shows.
QString LabelText(QLabel* label) {
    QVariant prefixed = label->property("prefixedText");
    return Spoken(prefixed.isValid() ? prefixed.toString() : label->text());
}

// Drops an interface Qt made for `w` before it was marked as ours, so that
// the next question gets ours.
template <typename Ours>
void Reinterpret(QWidget* w) {
    // The query makes an interface when there is none yet, so the mark must be set before this
    // call: a fresh one is then already ours and stays.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made && !dynamic_cast<Ours*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void SetAccessibleRows(HWND window, AccessibleRows rows) {
    MainWidget* main = platform_internal::MainOf(window);
    if (!main) return;
    platform_internal::InstallAccessibleFactory();
    window->accessibleRows = std::move(rows);
    main->Client()->setProperty(kKind, "rows");
    Reinterpret<RowsInterface>(main->Client());
}

void NotifyAccessibleRows(HWND window) {
    MainWidget* main = platform_internal::MainOf(window);
    // Without a listening client the last told state is left alone too, so the next notice that
    // gets through tells all that changed in between.
    if (!main || !window->accessibleRows || !QAccessible::isActive()) return;
    auto* list =
        dynamic_cast<RowsInterface*>(QAccessible::queryAccessibleInterface(main->Client()));
    if (!list) return;
    std::vector<AccessibleRow> rows = window->accessibleRows();
    std::set<int> selected, shown;
    for (const AccessibleRow& r : rows) {
        shown.insert(r.key);
        if (r.selected) selected.insert(r.key);
    }
    // Clients keep the list's items: they are told of each that leaves and
    // each that comes.
    for (int key : list->lastShown)
        if (!shown.count(key)) {
            // If keys 4, 5, 6 were shown and now 5, 6, 7 are, 4 is told as gone and 7 as new, and
            // nothing is said of 5 and 6.
            QAccessibleEvent gone(list->Item(key), QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
    // New rows are told before their selection and focus, so that a client knows an item before it
    // hears more of it.
    for (int key : shown)
        if (!list->lastShown.count(key)) {
            QAccessibleEvent came(list->Item(key), QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&came);
        }
    list->lastShown = shown;
    for (const AccessibleRow& r : rows)
        if (r.selected != (list->lastSelected.count(r.key) > 0)) {
            // The flag says which part of the state changed, not its new value; the client asks
            // state() for that. A row that scrolls in already selected counts as changed.
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(list->Item(r.key), changed);
            QAccessible::updateAccessibility(&event);
        }
    list->lastSelected = selected;
    int top = rows.empty() ? -1 : rows.front().key;
    // -1 stands for no rows, so a row needs a key of 0 or more to be told as focused. Scrolling
    // moves the focus to another record although the widget keeps it.
    if (top != list->lastTop && top >= 0 && main->Client()->hasFocus()) {
        QAccessibleEvent focus(list->Item(top), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    list->lastTop = top;
}

namespace platform_internal {

// Qt asks the factory installed last first, so ours comes before the one for its own widgets.
void InstallAccessibleFactory() { QAccessible::installFactory(Factory); }

void MarkAsText(QWidget* widget, const QString& text) {
    InstallAccessibleFactory();
    widget->setProperty(kKind, "text");
    widget->setAccessibleName(text);
}

void MarkAsFrame(QWidget* window) {
    InstallAccessibleFactory();
    window->setProperty(kKind, "frame");
}

void MarkAsAlert(QWidget* box) {
    InstallAccessibleFactory();
    box->setProperty(kKind, "alert");
}

// The box should be marked by MarkAsAlert first, so that the client finds the alert role when it
// looks at the sender.
void AnnounceAlert(QWidget* box) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

// Walks the controls in their dialog order and carries the last label and group box along, so the
// order of `controlOrder` decides which label names what.
void ExposeDialogControls(HWND dialog) {
    if (!IsWindow(dialog)) return;
    InstallAccessibleFactory();
    const std::vector<HWND>& order = dialog->controlOrder;
    QLabel* lastLabel = nullptr;
    QLabel* counted = nullptr;
    QGroupBox* lastGroup = nullptr;
    for (HWND c : order) {
        QWidget* w = c->widget;
        if (!w) continue;
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            lastGroup = group;
            continue;
        }
        // The buttons a group box frames are its members to the screen
        // reader, which reads the group's caption with them.
        if (lastGroup && (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) &&
            lastGroup->geometry().contains(w->geometry())) {
            // setParent() hides the widget and moves it to the corner of its new parent, so
            // visibility and place are noted before and restored after. A button at (30, 50) in a
            // group at (20, 40) goes to (10, 10).
            bool hidden = w->isHidden();
            QRect at = w->geometry().translated(-lastGroup->pos());
            w->setParent(lastGroup);
            w->setGeometry(at);
            if (!hidden) w->show();
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (c->id != -1 && lastLabel && !LabelText(lastLabel).isEmpty() &&
                lastLabel != counted) {
                // A number beside its label is a counter.
                QString name = LabelText(lastLabel);
                // "Records:" becomes "Records", since the number is read straight after it.
                if (name.endsWith(':')) name.chop(1);
                label->setProperty(kCounterName, name);
                // Its text set while it was built made Qt's own interface.
                Reinterpret<CounterInterface>(label);
                // It names one counter, and still the control after them
                // (a folder's name between "Files in" and its list).
                counted = lastLabel;
            }
            // Pictures and empty labels name nothing, so they leave the earlier label in force.
            if (label->pixmap().isNull() && !label->text().isEmpty()) lastLabel = label;
            continue;
        }
        // A name given elsewhere is kept. The label goes before the group's caption, and with
        // neither the control stays unnamed.
        if (NeedsLabel(w) && w->accessibleName().isEmpty()) {
            if (lastLabel)
                w->setAccessibleName(LabelText(lastLabel));
            else if (lastGroup)
                w->setAccessibleName(Spoken(lastGroup->title()));
        }
        // A label names the one control after it.
        lastLabel = nullptr;
    }
}

// An action may sit in several menus and widgets; only a menu bar that shows it is told.
void AnnounceActionText(QAction* action) {
    for (QObject* o : action->associatedObjects()) {
        auto* bar = qobject_cast<QMenuBar*>(o);
        if (!bar) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        int index = static_cast<int>(bar->actions().indexOf(action));
        if (!iface || index < 0) continue;
        // The bar's items are its actions, in their order.
        if (QAccessibleInterface* item = iface->child(index)) {
            QAccessibleEvent event(item, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Labels that are not counters are passed over, so a caller need not tell them apart. The value is
// read as in currentValue().
void AnnounceCounter(QLabel* label) {
    if (!QAccessible::isActive() || !label->property(kCounterName).isValid()) return;
    QAccessibleValueChangeEvent event(label, label->text().toLongLong());
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform_internal
