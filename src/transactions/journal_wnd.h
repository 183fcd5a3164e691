#pragma once

#include <vector>

#include "platform/types.h"
#include "transactions/journal.h"

// The journal of the current catalog while this window may change it.
extern PendingJournal TheJournal;

// Each is called once the pending list holds the edit, and returns once
// the journal holds it too; a journal that cannot be written is said to
// `owner`, and the edit stays pending all the same.
void JournalInserts(HWND owner, const std::vector<PendingJournal::Node>& nodes);
void JournalAdditions(HWND owner, const std::vector<const CatalogRecord*>& records);
void JournalWithdrawals(HWND owner, const std::vector<int>& indexes);
// The whole list anew, for the catalog as it now is: after the catalog was
// rewritten with its edits still pending.
void JournalAnew(HWND owner);
// Quietly: the update that follows reports what fails.
void JournalSaveAs(HWND owner);
// For the update: the result `work` is about to become `target`.
void JournalPlacing(const std::string& work, const std::string& target);
// The edits are applied or discarded.
void JournalRemove();

// The current catalog has just been opened here: from now on its journal
// is kept, unless the catalog is only viewed. A journal left behind by a
// run that never applied its edits is offered back; true when the user
// took them, and they are pending again.
bool AttachJournal(HWND main);
