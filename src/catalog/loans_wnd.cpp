/*
 * Connects the session's loans to the main window: it loads them for the open catalog, shows the
 * selected record's loan in the menu bar and carries out Lend and Return. OpenLoans fills s.Loans
 * and sets s.LoansUnreadable, which blocks both commands while it is set. Each command checks the
 * selection, has the changed book written to disk before the session keeps it, and then calls
 * ShowSelectedRecord, which in turn updates the menu items through ShowLoanCommands.
 */
#include "catalog/loans_wnd.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "catalog/catalogsession_wnd.h"
#include "catalog/loans.h"
#include "catalog/loans_dlg.h"
#include "platform/errorbox.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/timer.h"
#include "resources/commandids.h"
#include "resources/ids_loans.h"
#include "resources/stringids.h"
#include "resources/strings.h"

namespace {

// A selected record that is all zero bytes means no selection. Even a record from BlankRecord
// counts as selected, since its name fields start with a comma.
bool Selected(const CatalogSession& s) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s.SelectedRecord);
    return std::any_of(bytes, bytes + sizeof s.SelectedRecord, [](unsigned char b) { return b; });
}

// The selected title's cassette, said why not when there is none to act on.
bool SelectedCassette(HWND main, const CatalogSession& s, std::string& cassette) {
    // The checks run from the selection to the cassette to the locked file, so the user hears the
    // first reason that applies. `cassette` is usable only when the result is true.
    if (!Selected(s)) {
        ErrorBox(main, IDS_LOAN_NO_SELECTION, IDS_LOAN_CAPTION, MB_ICONASTERISK);
        return false;
    }
    cassette = CassetteKey(s.SelectedRecord);
    if (cassette.empty()) {
        ErrorBox(main, IDS_LOAN_NO_CASSETTE, IDS_LOAN_CAPTION, MB_ICONASTERISK);
        return false;
    }
    if (s.LoansUnreadable) {
        ErrorBox(main, IDS_LOAN_LOCKED, IDS_LOAN_CAPTION, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

std::string TitleAndYear(const CatalogRecord& r) {
    return Trimmed(FieldText(r.title)) + " [" + std::string(FieldText(r.year)) + "]";
}

}  // namespace

bool UntitledLoanSelected(HWND main, bool refused) {
    const CatalogSession& s = SessionOf(main);
    // With `refused` false this only answers the question and shows no message.
    if (!Selected(s) || !UntitledLoanRecord(s.UntitledLoans, s.SelectedRecord)) return false;
    if (refused) ErrorBox(main, IDS_LOAN_UNTITLED, IDS_LOAN_CAPTION, MB_ICONASTERISK);
    return true;
}

std::string LoanToday() {
    const std::tm t = LocalTime();
    char text[16];
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2, 5 gives "2024-03-05". The remainders
    // hold the parts to four and two digits, which keeps the text at ten characters, the width the
    // date comparisons need.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", (t.tm_year + 1900) % 10000,
                  (t.tm_mon + 1) % 100, t.tm_mday % 100);
    return text;
}

// The pointer refers into s.Loans and must not be kept across a change of the loans.
const Loan* LoanOfRecord(const CatalogSession& s, const CatalogRecord& record) {
    return FindLoan(s.Loans, CassetteKey(record));
}

std::string LoanLineOf(const CatalogSession& s, const CatalogRecord& record) {
    const Loan* loan = LoanOfRecord(s, record);
    return loan ? LoanText(*loan, LoanToday()) : std::string();
}

void OpenLoans(HWND main) {
    CatalogSession& s = SessionOf(main);
    Failure failure;
    // An unreadable file leaves s.Loans empty, so no title shows as lent; the flag is what tells
    // this from a catalog without loans. It must be set before ShowLoanCommands reads it.
    s.LoansUnreadable = ReadLoans(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()),
                                  s.Loans, failure) == LoansState::Unreadable;
    if (s.LoansUnreadable) ShowFailure(main, failure);
    ShowLoanCommands(main);
}

void ShowSelectedRecord(HWND main) {
    CatalogSession& s = SessionOf(main);
    std::string text = "[none]";
    if (Selected(s)) {
        text = TitleAndYear(s.SelectedRecord);
        const std::string loan = LoanLineOf(s, s.SelectedRecord);
        if (!loan.empty()) text += "  " + loan;
    }
    ModifyMenu(GetMenu(main), IDM_STATUS_SELECTED, MF_BYCOMMAND | MF_STRING, IDM_STATUS_SELECTED,
               text);
    ShowLoanCommands(main);
}

void ShowLoanCommands(HWND main) {
    CatalogSession& s = SessionOf(main);
    HMENU menu = GetMenu(main);
    if (!menu) return;
    const bool selected = Selected(s);
    const std::string cassette = selected ? CassetteKey(s.SelectedRecord) : std::string();
    const bool may = !s.CatalogViewOnly && !s.LoansUnreadable;
    // Without a selection or a cassette number the key is empty, FindLoan gives null and Return is
    // grayed as well.
    const bool lent = FindLoan(s.Loans, cassette) != nullptr;
    EnableMenuItem(menu, IDM_LEND, may && !cassette.empty() && !lent ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, IDM_RETURN, may && lent ? MF_ENABLED : MF_GRAYED);
    // The status item says why the catalog's commands are grayed while the
    // catalog is only viewed; otherwise why Lend is, for a title that has
    // no cassette number.
    if (!s.CatalogViewOnly) {
        const bool unnumbered = selected && cassette.empty();
        // An empty text clears the item once a numbered title is selected.
        ModifyMenu(menu, IDM_STATUS_ACCESS, MF_BYCOMMAND | MF_STRING, IDM_STATUS_ACCESS,
                   unnumbered ? StringText(IDS_LOAN_UNNUMBERED) : std::string_view());
    }
    // A changed menu bar is not repainted by itself.
    DrawMenuBar(main);
}

bool LendCommand(HWND main) {
    CatalogSession& s = SessionOf(main);
    // Must come before SelectedCassette, which would accept this line because it carries a real
    // cassette number. ReturnCommand has no such check, so a cassette without titles can still be
    // returned.
    if (UntitledLoanSelected(main, true)) return false;
    std::string cassette;
    if (!SelectedCassette(main, s, cassette)) return false;
    if (FindLoan(s.Loans, cassette)) {
        ErrorBox(main, IDS_LOAN_ALREADY, IDS_LOAN_CAPTION, MB_ICONASTERISK);
        return false;
    }
    // The dialog gets the address of this local, which stays alive because RunDialog gives its
    // result only when the box has ended.
    LendParam param{&s, cassette, TitleAndYear(s.SelectedRecord), LoanToday()};
    const bool lent = RunDialog(kLendTemplate, main, LENDDLG, reinterpret_cast<LPARAM>(&param),
                                IDS_LOAN_CAPTION) == 1;
    // Refreshed after a cancel too, which changes nothing but redraws the same state.
    ShowSelectedRecord(main);
    return lent;
}

bool ReturnCommand(HWND main) {
    CatalogSession& s = SessionOf(main);
    std::string cassette;
    if (!SelectedCassette(main, s, cassette)) return false;
    const Loan* loan = FindLoan(s.Loans, cassette);
    if (!loan) {
        ErrorBox(main, IDS_LOAN_NOT_LENT, IDS_LOAN_CAPTION, MB_ICONASTERISK);
        return false;
    }
    // `loan` points into s.Loans, so the name is taken here, before the book is replaced below.
    const std::string question = "Cassette " + cassette + " back from " + loan->borrower + "?";
    if (MessageBox(main, question, std::string(StringText(IDS_LOAN_CAPTION)).c_str(),
                   MB_ICONQUESTION | MB_YESNO) != IDYES)
        return false;
    // As in lending, the copy is written first; if that fails, the cassette stays lent both in
    // memory and on the screen.
    LoanBook next = s.Loans;
    ReturnCassette(next, cassette);
    const Failure written =
        WriteLoans(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()), next);
    if (written.Failed()) {
        ShowFailure(main, written);
        return false;
    }
    s.Loans = std::move(next);
    ShowSelectedRecord(main);
    return true;
}
