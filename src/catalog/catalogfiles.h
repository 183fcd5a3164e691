#pragma once

#include "catalog/loans.h"
#include "catalog/recordwindow.h"
#include "descriptions/desclists.h"
#include "resources/stringids.h"
#include "storage/filelock.h"
#include "storage/openedfile.h"

inline constexpr std::size_t kNameSize = 128;

// What belongs to the open catalog and its window. The main window owns the
// whole session (app/session.h); each layer's part derives from the one
// below, so that a procedure takes no more of it than its layer knows.
struct CatalogSession {
    CatalogSession() = default;
    CatalogSession(const CatalogSession&) = delete;
    CatalogSession& operator=(const CatalogSession&) = delete;
    virtual ~CatalogSession() = default;

    // The catalog that edits, the update, sorting, searching and the title
    // refer to.
    OpenedFile CurrentCatalog;
    // What the view and the print jobs read: the catalog, a sort output or
    // a search result.
    OpenedFile DisplayedFile;
    // A catalog chosen by New or Open, waiting to become current.
    OpenedFile PendingCatalog;
    // Where the next update writes instead of the catalog's own file; empty
    // for none.
    OpenedFile SaveAsTarget;

    // The lock this program holds on the current catalog while it is open,
    // so that a second window on it can tell.
    FileLock CatalogLock;
    // The current catalog as this program last opened or rewrote it; a
    // rewrite by anyone else changes it.
    FileIdentity CatalogAsOpened;
    // Another window holds the current catalog: this one only shows it.
    bool CatalogViewOnly = false;

    char SearchFileName[kNameSize] = {};
    char SortFileName[kNameSize] = {};
    // The names loaded at start-up.
    char DataFileName[kNameSize] = {};
    char DemoFileName[kNameSize] = {};

    RecordWindow TheRecordWindow;
    // A copy of the record selected in the view, which Change and Delete
    // start from; all zero when none is.
    CatalogRecord SelectedRecord{};

    // The cassette range of label printing, widened by every location sort.
    char RangeStart[5] = {};
    char RangeEnd[5] = {};

    // The cassettes of the current catalog out on loan, as its loans file
    // holds them. While that file cannot be read no loan is changed, so
    // that it is not overwritten.
    LoanBook Loans;
    bool LoansUnreadable = false;
    // The displayed file is the loans view, made again when a loan
    // changes; its report and its export say who has each cassette.
    bool LoansViewShown = false;
    // The cassettes the loans view shows as lines of their own, since no
    // title has them: no title to change, delete or export. Empty while
    // any other view is shown.
    std::vector<std::string> UntitledLoans;

    // The description lists of the catalog's folder, and their files as
    // they were when the lists were built.
    DescLists DescriptionLists;
    DescFileIdentities DescFilesBuilt{};
};
