#pragma once

#include <string>

#include "platform/types.h"
#include "transactions/transactionsession.h"

// The Search dialog, handed the session: its keys are built in the
// session's EditRecord, which the caller blanks first. OK runs the search through the main window
// (UM_SEARCH) and ends with 1; Cancel ends with 0.
BOOL SEARCHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The search pass: the records of `catalog` that match the keys in
// the session's EditRecord go to `result`, with the counters shown in `dialog`, which
// owns the messages of its failures. The number of matches, or -1 after a
// failure of the pass.
int MwpSearchFile(const TransactionSession& session, const std::string& result,
                  const std::string& catalog, HWND dialog);

// The fully qualified name of this run's search result: in the work folder,
// named after the string table's name and the program's process, so that
// programs started together never share one. Empty when it is too long.
std::string SearchWorkName();
// What every search result's name starts with, before the process.
std::string SearchWorkPrefix();

// SearchWorkName, which becomes the session's SearchFileName; a result left
// under another name is deleted. SearchFileName as it is when the name is
// too long.
std::string SearchResultPath(CatalogSession& session);
