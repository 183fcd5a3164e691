#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

// Modal dialogs built from the templates of the program's resources.

// Builds the dialog, sends WM_INITDIALOG with `param`, runs a modal loop
// until EndDialog and returns its result; -1 when it cannot be created.
int DialogBox(const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
void EndDialog(HWND dialog, int result);
// A modeless dialog: built, sent WM_INITDIALOG and shown; it lives until
// DestroyWindow. Null when it cannot be created.
HWND CreateDialog(const char* templateName, HWND owner, DLGPROC proc);

// A dialog's own state: made when it opens (at WM_INITDIALOG), kept with
// its window, and gone when it closes. A result it gives back goes to what
// the dialog was handed, never to a variable of the program.
template <class T, class... Args>
T& SetDialogData(HWND dialog, Args&&... args) {
    auto data = std::make_shared<T>(std::forward<Args>(args)...);
    T& kept = *data;
    SetWindowData(dialog, std::move(data));
    return kept;
}
template <class T>
T& DialogData(HWND dialog) {
    T* data = WindowData<T>(dialog);
    // Reported by the platform; going on would write to nothing.
    if (!data) std::abort();
    return *data;
}

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);

// Texts are single-byte, as stored; those of a control whose template says
// TEXT_FILENAMES are file names, given and taken as bytes and shown as UTF-8.
void SetDlgItemText(HWND dialog, int id, std::string_view text);
std::string GetDlgItemText(HWND dialog, int id);

enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1 };
void CheckDlgButton(HWND dialog, int id, UINT state);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `id` and clears the other radio buttons first..last.
void CheckRadioButton(HWND dialog, int first, int last, int id);

void EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
void SetFocus(HWND window);

// Edits.
void EditLimitText(HWND dialog, int id, int limit);
// Typing stops at `limit` characters, but a paste goes in whole, so that
// the procedure can say what is wrong with a text too long rather than
// take what was cut from it.
void EditLimitTyping(HWND dialog, int id, int limit);
void EditSetSel(HWND dialog, int id, int start, int end);
// The lines of a multi-line edit as it shows them, wrapped lines included.
std::vector<std::string> EditVisibleLines(HWND dialog, int id);
// Sizes a multi-line edit to hold `columns` characters of its font on
// `rows` lines.
void EditFitText(HWND dialog, int id, int columns, int rows);
// Font of a control: the fixed-pitch font of the system.
void SetFixedFont(HWND dialog, int id);
// What a screen reader says of a control that shows a picture drawn by
// the program: its name and the description of what it shows.
void SetPictureText(HWND dialog, int id, std::string_view name, std::string_view description);
// What a screen reader says of a control besides its name: the help a
// sighted user reads beside it.
void SetControlDescription(HWND dialog, int id, std::string_view description);

// List boxes.
enum : int { LB_ERR = -1 };
int ListAddString(HWND dialog, int id, std::string_view text);
int ListInsertString(HWND dialog, int id, int index, std::string_view text);
int ListDeleteString(HWND dialog, int id, int index);
void ListResetContent(HWND dialog, int id);
int ListGetCount(HWND dialog, int id);
std::string ListGetText(HWND dialog, int id, int index);
int ListSetCurSel(HWND dialog, int id, int index);
int ListGetCurSel(HWND dialog, int id);
// The first line from `start` + 1 on (wrapping) that begins with `prefix`,
// without regard to case; LB_ERR when none.
int ListFindString(HWND dialog, int id, int start, std::string_view prefix);
void ListSetSel(HWND dialog, int id, bool select, int index);  // index -1: every line
bool ListGetSel(HWND dialog, int id, int index);
std::vector<int> ListGetSelItems(HWND dialog, int id);
// Directory listings. `pathPattern` is a directory part (may be empty) and a file
// pattern ("*.dat"). The directory becomes the current one and its path is
// shown in static `staticId`; the matching files, then the folders as
// "[name]" (with "[..]" above the root), fill list `listId` unless it is 0.
// The list and the static hold file names from then on.
// False when the directory cannot be entered.
bool DlgDirList(HWND dialog, const std::string& pathPattern, int listId, int staticId);
// The selected line of such a list: a folder comes back with "/" after
// it and gives true.
bool DlgDirSelect(HWND dialog, std::string& selected, int listId);

// Tab stops in dialog units.
void ListSetTabStops(HWND dialog, int id, const std::vector<int>& stops);
void ListSetHorizontalExtent(HWND dialog, int id, int pixels);
