#pragma once

#include "catalog/recordwindow.h"
#include "resources/stringids.h"
#include "storage/filelock.h"
#include "storage/openedfile.h"

// The catalog that edits, the update, sorting, searching and the title
// refer to.
extern OpenedFile CurrentCatalog;
// What the view and the print jobs read: the catalog, a sort output or a
// search result.
extern OpenedFile DisplayedFile;
// A catalog chosen by New or Open, waiting to become current.
extern OpenedFile PendingCatalog;
// Where the next update writes instead of the catalog's own file; empty
// for none.
extern OpenedFile SaveAsTarget;

// The lock this program holds on the current catalog while it is open, so
// that a second window on it can tell.
extern FileLock CatalogLock;
// The current catalog as this program last opened or rewrote it; a
// rewrite by anyone else changes it.
extern FileIdentity CatalogAsOpened;
// Another window holds the current catalog: this one only shows it.
extern bool CatalogViewOnly;

inline constexpr std::size_t kNameSize = 128;
extern char SearchFileName[kNameSize];
extern char SortFileName[kNameSize];
// The names loaded at start-up.
extern char DataFileName[kNameSize];
extern char DemoFileName[kNameSize];

extern RecordWindow TheRecordWindow;
// A copy of the record selected in the view, which Change and Delete start
// from; all zero when none is.
extern CatalogRecord SelectedRecord;
