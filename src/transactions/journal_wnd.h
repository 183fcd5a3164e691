#pragma once

#include <vector>

#include "platform/types.h"
#include "transactions/journal.h"

struct TransactionSession;

// Each is called once the session's pending list holds the edit, and
// returns once its journal holds it too; a journal that cannot be written
// is said to `owner`, and the edit stays pending all the same.
void JournalInserts(HWND owner, TransactionSession& s,
                    const std::vector<PendingJournal::Node>& nodes);
void JournalAdditions(HWND owner, TransactionSession& s,
                      const std::vector<const CatalogRecord*>& records);
void JournalWithdrawals(HWND owner, TransactionSession& s, const std::vector<int>& indexes);
// The whole list anew, for the catalog as it now is: after the catalog was
// rewritten with its edits still pending.
void JournalAnew(HWND owner, TransactionSession& s);
// Quietly: the update that follows reports what fails.
void JournalSaveAs(TransactionSession& s);
// For the update: the result `work` is about to become `target`.
void JournalPlacing(TransactionSession& s, const std::string& work, const std::string& target);
// The edits are applied or discarded.
void JournalRemove(TransactionSession& s);
// The update put its result in place and the folder is flushed: the
// journal goes, as one that says so needs no wait for the folder.
void JournalApplied(TransactionSession& s);

// The session's catalog has just been opened here: from now on its journal
// is kept, unless the catalog is only viewed. A journal left behind by a
// run that never applied its edits is offered back; true when the user
// took them, and they are pending again.
bool AttachJournal(HWND main, TransactionSession& s);
