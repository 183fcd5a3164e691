#include "platform/msgbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/accessible_p.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/msgbox_p.h"
#include "platform/toplevel.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

struct ButtonSpec {
    QDialogButtonBox::StandardButton button;
    int result;
};

std::vector<ButtonSpec> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QDialogButtonBox::Ok, IDOK}, {QDialogButtonBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{QDialogButtonBox::Yes, IDYES},
                {QDialogButtonBox::No, IDNO},
                {QDialogButtonBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QDialogButtonBox::Yes, IDYES}, {QDialogButtonBox::No, IDNO}};
    default: return {{QDialogButtonBox::Ok, IDOK}};
    }
}

// The message, wrapped to the width it is given when built.
class MessageText : public QWidget {
public:
    MessageText(const QString& text, int maxWidth, QWidget* parent) : QWidget(parent) {
        setProperty("text", text);
        QFontMetrics fm(font());
        int natural = 0;
        for (const QString& paragraph : text.split('\n'))
            natural = std::max(natural, fm.horizontalAdvance(paragraph));
        int width = std::max(1, std::min(natural + 1, maxWidth));
        lines_ = platform_internal::WrapLines(text, font(), width);
        setFixedSize(width, static_cast<int>(lines_.size()) * fm.lineSpacing());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFontMetrics fm(font());
        int y = fm.ascent();
        for (const QString& line : lines_) {
            painter.drawText(0, y, line);
            y += fm.lineSpacing();
        }
    }

private:
    std::vector<QString> lines_;
};

class MessageBoxWidget : public QDialog {
public:
    using QDialog::QDialog;
    std::vector<std::pair<QPushButton*, int>> buttons;

    // Escape and the close box give the box's Cancel, or its only button; a
    // Yes/No question needs an answer.
    void reject() override {
        for (const auto& [button, result] : buttons)
            if (result == IDCANCEL || buttons.size() == 1) {
                done(result);
                return;
            }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        platform_internal::AnnounceAlert(this);
    }
    // A button's letter alone presses it, as in every message box.
    void keyPressEvent(QKeyEvent* event) override {
        if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
            for (const auto& [button, result] : buttons) {
                QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
                if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
                    button->click();
                    return;
                }
            }
        QDialog::keyPressEvent(event);
    }
};

int ShowBox(HWND owner, const QString& text, const std::string& title, UINT style) {
    std::unique_ptr<QDialog> box = platform_internal::BuildMessageBox(owner, text, title, style);
    platform_internal::EnterModal();
    int result = box->exec();
    platform_internal::LeaveModal();
    box->hide();
    // The owner takes the keyboard back, as it does when a dialog ends; a
    // window manager that gives the focus to the pointer's window would
    // leave it with none.
    QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
    if (ownerWidget && ownerWidget->isVisible()) ownerWidget->window()->activateWindow();
    if (result != QDialog::Rejected) return result;
    // Gone without a button: the box's cancel, or its only button.
    auto buttons = ButtonsOf(style);
    return buttons.size() == 1 ? buttons.front().result : IDCANCEL;
}

class QtMessageBoxes final : public platform_internal::MessageBoxes {
public:
    int Run(HWND owner, std::string_view, const QString& shown, const std::string& caption,
            UINT style) override {
        // A notice raised while a window paints is shown once the paint is
        // over: a modal loop cannot run inside a paint.
        if (platform_internal::CurrentPainter() && (style & MB_TYPEMASK) == MB_OK) {
            QTimer::singleShot(
                0, [owner, shown, caption, style] { ShowBox(owner, shown, caption, style); });
            return IDOK;
        }
        return ShowBox(owner, shown, caption, style);
    }
};

// Program-wide: the installed implementation of an interface tests replace.
platform_internal::MessageBoxes* g_installed = nullptr;

int Show(HWND owner, std::string_view text, const QString& shown, const char* caption, UINT style) {
    return platform_internal::MessageBoxes::The().Run(owner, text, shown,
                                                      caption ? caption : "Error", style);
}

}  // namespace

std::unique_ptr<QDialog> platform_internal::BuildMessageBox(HWND owner, const QString& text,
                                                            const std::string& title, UINT style) {
    QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
    auto box = std::make_unique<MessageBoxWidget>(ownerWidget);
    QString caption = FromCp1252(title);
    box->setWindowTitle(caption);
    QStyle* look = box->style();

    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    // What the icon means, for a screen reader.
    QString meaning;
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: pixmap = QStyle::SP_MessageBoxCritical, meaning = "Error"; break;
    case MB_ICONQUESTION: pixmap = QStyle::SP_MessageBoxQuestion, meaning = "Question"; break;
    case MB_ICONEXCLAMATION: pixmap = QStyle::SP_MessageBoxWarning, meaning = "Warning"; break;
    case MB_ICONASTERISK: pixmap = QStyle::SP_MessageBoxInformation, meaning = "Information"; break;
    default: break;
    }
    platform_internal::MarkAsAlert(box.get());
    box->setAccessibleDescription(meaning.isEmpty() ? text : meaning + ": " + text);
    auto* layout = new QGridLayout(box.get());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    int iconSpace = 0;
    if (pixmap != QStyle::SP_CustomBase) {
        int size = look->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
        auto* icon = new QLabel(box.get());
        QPixmap picture = look->standardIcon(pixmap, nullptr, box.get()).pixmap(size, size);
        icon->setPixmap(LegibleOn(picture, icon->palette().color(icon->backgroundRole())));
        icon->setAccessibleName(meaning);
        layout->addWidget(icon, 0, 0, Qt::AlignTop);
        // An icon is not drawn larger than its largest picture, which a
        // large font's icon size can exceed: the room is what it takes.
        iconSpace = qCeil(picture.deviceIndependentSize().width()) + layout->horizontalSpacing();
    }

    // The text runs some sixty characters wide at most, and never so wide
    // that the box leaves the screen.
    QScreen* screen = ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen();
    int screenWidth = screen ? screen->availableGeometry().width() : 640;
    QMargins margins = layout->contentsMargins();
    // What a window manager's frame may take on either side.
    constexpr int kFrameAllowance = 16;
    int room = screenWidth - kFrameAllowance - margins.left() - margins.right() - iconSpace;
    QFontMetrics fm(box->font());
    int measure = std::max(fm.height(), std::min(fm.horizontalAdvance(QString(64, 'x')), room));
    auto* message = new MessageText(text, measure, box.get());
    platform_internal::MarkAsText(message, text);
    // A line or two stands level with the icon.
    layout->addWidget(message, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);

    auto* row = new QDialogButtonBox(box.get());
    row->setCenterButtons(true);
    for (const ButtonSpec& kind : ButtonsOf(style)) {
        QPushButton* button = row->addButton(kind.button);
        // Plain buttons, like those of every dialog.
        button->setIcon(QIcon());
        int result = kind.result;
        QObject::connect(button, &QPushButton::clicked, box.get(),
                         [b = box.get(), result] { b->done(result); });
        box->buttons.push_back({button, result});
    }
    box->buttons.front().first->setDefault(true);
    box->buttons.front().first->setFocus();
    layout->addWidget(row, 1, 0, 1, 2);

    // Wide enough that the title bar shows the whole caption, as far as the
    // screen allows.
    int captionWidth = std::min(CaptionWidth(caption, box->font()), screenWidth - kFrameAllowance);
    layout->setColumnMinimumWidth(
        1, std::max(0, captionWidth - margins.left() - margins.right() - iconSpace));
    ManageTopLevel(box.get());
    return box;
}

platform_internal::MessageBoxes& platform_internal::MessageBoxes::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static QtMessageBoxes qt;
    return g_installed ? *g_installed : qt;
}

void platform_internal::MessageBoxes::Install(MessageBoxes* boxes) { g_installed = boxes; }

int MessageBox(HWND owner, std::string_view text, const char* caption, UINT style) {
    return Show(owner, text, FromCp1252(text), caption, style);
}

int MessageBoxNamingFile(HWND owner, std::string_view text, const char* caption, UINT style) {
    return Show(owner, text, FromFileName(text), caption, style);
}
