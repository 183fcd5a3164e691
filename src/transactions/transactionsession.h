#pragma once

#include "catalog/catalogfiles.h"
#include "transactions/journal.h"
#include "transactions/pending.h"

// The open catalog's pending edits.
struct TransactionSession : CatalogSession {
    ~TransactionSession() override { FreeTransactions(PendingTransactions); }

    // The pending transactions in transaction order; null when none.
    TransactionNode* PendingTransactions = nullptr;
    // The record a dialog is building: the Add/Change/Delete dialog's
    // transaction record, or the Search dialog's keys. The field dialogs
    // write into it.
    CatalogRecord EditRecord{};
    // The pending edits as kept beside the catalog, while this window may
    // change it.
    PendingJournal Journal;
    // The backup an update replaced, kept under a second name to be freed
    // once the new view is painted; empty when there is none. Watched, so
    // that a signal that ends the program removes it.
    char RetiredBackup[kNameSize] = {};
};
