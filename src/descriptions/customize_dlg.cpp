#include "descriptions/customize_dlg.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "descriptions/customize.h"
#include "descriptions/desclists.h"
#include "descriptions/desclists_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "resources/ids_customize.h"
#include "storage/fieldtext.h"
#include "storage/filesystem.h"

namespace {

// The dialog's own data, kept with its window while it is open.
struct CustomizeData {
    DescLists& lists;
    DescFileIdentities& built;
    ListId list = ListId::Subjects;
};

CustomizeData& Data(HWND dialog) { return *WindowData<CustomizeData>(dialog); }

void FocusEdit(HWND dialog) { SetFocus(GetDlgItem(dialog, IDC_CUST_DESCRIPTION)); }

void ShowItem(HWND dialog, int index) {
    char number[16];
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(index));
    SetDlgItemText(dialog, IDC_CUST_ITEM_NUMBER, number);
    char code = index >= 0 && index < kDescSlots ? CodeAlphabet[index] : ' ';
    // The static takes '&' as a prefix; doubled, it shows one ampersand.
    char text[4];
    if (code == '&')
        std::snprintf(text, sizeof text, "&&");
    else
        std::snprintf(text, sizeof text, "%c", code);
    SetDlgItemText(dialog, IDC_CUST_RECORD_CODE, text);
}

void OnInit(HWND dialog, LPARAM param) {
    const auto& given = *reinterpret_cast<const CustomizeParam*>(param);
    auto data = std::make_shared<CustomizeData>(CustomizeData{*given.lists, *given.built});
    SetWindowData(dialog, data);
    if (!ListOfCommand(given.command, data->list)) {
        EndDialog(dialog, 0);
        return;
    }
    char header[15];
    LoadString(InfoOf(data->list).headerId, header, sizeof header);
    SetDlgItemText(dialog, IDC_CUST_LIST_NAME, header);
    for (const std::string& line : CurrentDescriptionSet(data->lists, data->list))
        ListAddString(dialog, IDC_CUST_LIST, line);
    EditLimitText(dialog, IDC_CUST_DESCRIPTION, kDescTextMax);
    SetDlgItemText(dialog, IDC_CUST_DESCRIPTION, Trimmed(ListGetText(dialog, IDC_CUST_LIST, 0)));
    SetDlgItemText(dialog, IDC_CUST_ITEM_NUMBER, "0");
    SetDlgItemText(dialog, IDC_CUST_RECORD_CODE, "A");
    ListSetCurSel(dialog, IDC_CUST_LIST, 0);
    FocusEdit(dialog);
}

void OnSelectionChange(HWND dialog) {
    int index = ListGetCurSel(dialog, IDC_CUST_LIST);
    if (index == LB_ERR) return;
    SetDlgItemText(dialog, IDC_CUST_DESCRIPTION, ListGetText(dialog, IDC_CUST_LIST, index));
    ShowItem(dialog, index);
    FocusEdit(dialog);
}

void AcceptItem(HWND dialog) {
    int index = ListGetCurSel(dialog, IDC_CUST_LIST);
    if (index == LB_ERR) return;
    // A control character would go raw into the description file.
    if (!RefuseControlCharacters(dialog, IDC_CUST_DESCRIPTION, IDS_CUST_CAPTION)) return;
    std::string text = GetDlgItemText(dialog, IDC_CUST_DESCRIPTION).substr(0, kDescTextMax);
    ListDeleteString(dialog, IDC_CUST_LIST, index);
    ListInsertString(dialog, IDC_CUST_LIST, index, text);
    ListSetCurSel(dialog, IDC_CUST_LIST, index);
    FocusEdit(dialog);
}

void RecallItem(HWND dialog) {
    int index = ListGetCurSel(dialog, IDC_CUST_LIST);
    if (index == LB_ERR) return;
    SetDlgItemText(dialog, IDC_CUST_DESCRIPTION, DefaultDescription(Data(dialog).list, index));
    FocusEdit(dialog);
}

// Every list is built again from the files as they now are; records drawn
// from here on, in the main window that owns the dialog, show the new texts.
void RebuildLists(HWND dialog) {
    InitDescLists(Data(dialog).lists, Data(dialog).built);
    InvalidateRect(GetParent(dialog), nullptr, true);
}

// A set file that could not be changed is said with its full name and the
// reason; the box stays open with its edits, so that nothing typed is lost.
void ShowSetFailure(HWND dialog, int message, int error) {
    FileSystem& fs = ProgramFileSystem();
    ShowFailure(dialog, Failure(message, IDS_CUST_CAPTION,
                                ResolvedPath(fs, InfoOf(Data(dialog).list).configFile), error));
}

void AcceptSet(HWND dialog) {
    std::vector<std::string> lines;
    int count = ListGetCount(dialog, IDC_CUST_LIST);
    for (int i = 0; i < count; ++i) lines.push_back(ListGetText(dialog, IDC_CUST_LIST, i));
    if (int e = WriteDescriptionSet(ProgramFileSystem(), Data(dialog).list, lines)) {
        ShowSetFailure(dialog, IDS_CUST_WRITE_FAILED, e);
        return;
    }
    RebuildLists(dialog);
    EndDialog(dialog, 1);
}

void RestoreSet(HWND dialog) {
    if (int e = RestoreDefaultSet(ProgramFileSystem(), Data(dialog).list)) {
        ShowSetFailure(dialog, IDS_CUST_DELETE_FAILED, e);
        return;
    }
    RebuildLists(dialog);
    EndDialog(dialog, 1);
}

}  // namespace

BOOL CUSTOMIZEDESCSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(dialog, lParam); return 0;  // the edit has the focus
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CUST_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) OnSelectionChange(dialog);
            return 1;
        case IDOK:  // Return
        case IDC_CUST_ACCEPT_ITEM: AcceptItem(dialog); return 1;
        case IDC_CUST_RECALL_ITEM: RecallItem(dialog); return 1;
        case IDC_CUST_ACCEPT_SET: AcceptSet(dialog); return 1;
        case IDC_CUST_RESTORE_SET: RestoreSet(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}
