#pragma once

// Internals shared by the files of the platform layer.

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/accessible.h"
#include "platform/toplevel.h"
#include "platform/types.h"

class QEventLoop;
class QPainter;
class QMenuBar;
class QScrollBar;
class QAction;
class MainWidget;
class QListWidget;

struct Window {
    enum class Kind { Main, Dialog, Control };
    Kind kind = Kind::Main;
    WNDPROC proc = nullptr;
    DLGPROC dlgProc = nullptr;
    QPointer<QWidget> widget;
    HWND parent = nullptr;
    int id = 0;
    std::string className;
    std::string templateName;
    bool destroyed = false;
    // What its procedures keep with it (SetWindowData), one of each type.
    std::map<std::type_index, std::shared_ptr<void>> data;

    // Dialogs.
    QEventLoop* loop = nullptr;
    bool ended = false;
    int result = 0;
    std::map<int, HWND> controls;
    std::vector<HWND> controlOrder;
    unsigned controlStyle = 0;

    // Main windows.
    std::string title;
    std::map<int, QAction*> menuItems;
    std::map<int, std::string> menuTexts;
    std::vector<QMenuBar*> menuRows;
    // What the client area paints, as a screen reader reads it.
    AccessibleRows accessibleRows;
    int scrollPos[2] = {0, 0};
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 0};
};

// Marks a menu bar label that the program sets, by its id, as a status text.
inline constexpr char kStatusTextProperty[] = "lumitapeStatusText";

namespace platform_internal {

// The program's own style over the desktop's, set once for all windows.
void UseProgramStyle();
void Register(HWND window);
// Takes a destroyed window out of use; its memory goes once no queued
// message names it any more.
void Unregister(HWND window);
MainWidget* MainOf(HWND window);
// The painter of the WM_PAINT being handled, or null.
QPainter* CurrentPainter();
void SetCurrentPainter(QPainter* painter);
// Number of modal loops running.
int ModalDepth();
void EnterModal();
void LeaveModal();
// Delivers every queued message now.
void DeliverPosted();
HWND HandleOfWidget(QWidget* widget);
// Whether a dialog control's texts are file names rather than stored text.
bool HoldsFileNames(HWND control);
bool QuitRequested();
int QuitCode();
// The width a window needs for its title bar to show the whole caption.
int CaptionWidth(const QString& caption, const QFont& font);
// Where a list line's pieces between tabs start, as drawn at the list's tab
// stops, and where its last piece ends, in pixels from the text's left.
std::vector<int> TabbedTextColumns(QListWidget* list, const QString& text);
// The lines a text takes at a width in a font: broken at blanks, and
// anywhere in a word longer than the line, such as a path.
std::vector<QString> WrapLines(const QString& text, const QFont& font, int width);

}  // namespace platform_internal
