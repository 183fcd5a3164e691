/*
 * Runs the Lend box, which takes a borrower and two dates and records the loan of one cassette.
 * The caller passes a LendParam with WM_INITDIALOG; it is attached to the dialog, and Lend fetches
 * it again when OK or a double-click on a name asks for the loan. Lend checks the fields, writes a
 * changed copy of the session's book and replaces the session's own only after the write succeeds.
 * The box ends with 1 for a loan made and 0 otherwise.
 */
#include "catalog/loans_dlg.h"

#include <algorithm>
#include <cctype>

#include "catalog/loans.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/openfile.h"
#include "resources/ids_loans.h"
#include "resources/stringids.h"

namespace {

// The field the user must mend keeps the focus, with its text selected.
void Refuse(HWND dialog, int message, int id) {
    ErrorBox(dialog, message, IDS_LOAN_CAPTION, MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, id));
    EditSetSel(dialog, id, 0, -1);
}

void Lend(HWND dialog) {
    const LendParam& p = DialogData<LendParam>(dialog);
    CatalogSession& s = *p.session;
    // The initializers follow the member order of Loan: cassette, borrower, since, due.
    Loan loan{p.cassette, Trimmed(GetDlgItemText(dialog, IDC_LEND_BORROWER)),
              Trimmed(GetDlgItemText(dialog, IDC_LEND_SINCE)),
              Trimmed(GetDlgItemText(dialog, IDC_LEND_DUE))};
    if (!ValidBorrower(loan.borrower)) return Refuse(dialog, IDS_LOAN_BAD_NAME, IDC_LEND_BORROWER);
    if (!ValidLoanDate(loan.since)) return Refuse(dialog, IDS_LOAN_BAD_DATE, IDC_LEND_SINCE);
    if (!loan.due.empty() && (!ValidLoanDate(loan.due) || loan.due < loan.since))
        return Refuse(dialog, IDS_LOAN_BAD_DUE, IDC_LEND_DUE);
    // A name typed as one lent to before, but in other case, is that one.
    for (const std::string& known : s.Loans.borrowers)
        if (known.size() == loan.borrower.size() &&
            std::equal(known.begin(), known.end(), loan.borrower.begin(), [](char a, char b) {
                // The lengths are compared first, since std::equal reads as many characters of the
                // second name as the first one has. The casts keep std::tolower defined for bytes
                // above 0x7F.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            loan.borrower = known;
    // Changes go to a copy, so a failed write leaves the session's book as the file has it.
    LoanBook next = s.Loans;
    if (!LendCassette(next, loan)) {
        ErrorBox(dialog, IDS_LOAN_ALREADY, IDS_LOAN_CAPTION, MB_ICONEXCLAMATION);
        // Another try could not succeed for a cassette already out, so the box closes instead of
        // staying open.
        EndDialog(dialog, 0);
        return;
    }
    // Kept in memory only once it is on the disk; the box stays open after
    // a failure, for another try or Cancel.
    const Failure written =
        WriteLoans(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()), next);
    if (written.Failed()) {
        ShowFailure(dialog, written);
        return;
    }
    s.Loans = std::move(next);
    EndDialog(dialog, 1);
}

}  // namespace

BOOL LENDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const LendParam& p =
            SetDialogData<LendParam>(dialog, *reinterpret_cast<LendParam*>(lParam));
        SetDlgItemText(dialog, IDC_LEND_WHAT, "Cassette " + p.cassette + ": " + p.title);
        // The limits agree with ValidBorrower and with the ten characters of YYYY-MM-DD; Lend
        // still checks the text itself.
        EditLimitText(dialog, IDC_LEND_BORROWER, static_cast<int>(kBorrowerSize));
        EditLimitText(dialog, IDC_LEND_SINCE, 10);
        EditLimitText(dialog, IDC_LEND_DUE, 10);
        for (const std::string& name : p.session->Loans.borrowers)
            ListAddString(dialog, IDC_LEND_NAMES, name);
        SetDlgItemText(dialog, IDC_LEND_SINCE, p.today);
        // The form shown beside the dates, for a screen reader.
        SetControlDescription(dialog, IDC_LEND_SINCE, "YYYY-MM-DD");
        SetControlDescription(dialog, IDC_LEND_DUE, "YYYY-MM-DD, or none");
        SetFocus(GetDlgItem(dialog, IDC_LEND_BORROWER));
        // Zero tells the dialog manager that the focus has been set here and is not to be moved to
        // the first control.
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_LEND_NAMES:
            if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
                const int line = ListGetCurSel(dialog, IDC_LEND_NAMES);
                // A negative line means nothing is selected, and the name already typed stays.
                if (line >= 0)
                    SetDlgItemText(dialog, IDC_LEND_BORROWER,
                                   ListGetText(dialog, IDC_LEND_NAMES, line));
                // The name must be in the edit field by now, because Lend reads it from there. A
                // double-click lends at once with the dates as they stand.
                if (HIWORD(wParam) == LBN_DBLCLK) Lend(dialog);
            }
            return 1;
        case IDOK: Lend(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    default: return 0;
    }
}
