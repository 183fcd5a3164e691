#pragma once

#include "catalog/record.h"

// A pending edit: "A" adds its record, "D" deletes the catalog record with
// its key; 0 marks a node being withdrawn.
struct TransactionNode {
    char code = 0;
    CatalogRecord record{};
    TransactionNode* next = nullptr;
};

// The pending transactions in transaction order; null when none.
extern TransactionNode* PendingTransactions;

// Record key first; for equal keys a "D" sorts before an "A"; equal code
// and key compare equal.
int CompareTransactions(const TransactionNode& a, const TransactionNode& b);

// Links `node` into the list in transaction order and returns the new head.
// A node equal to one already listed (same code and key) replaces that
// node's record instead, and `node` is freed.
TransactionNode* InsertTransaction(TransactionNode* head, TransactionNode* node);

int CountTransactions(const TransactionNode* list);
// Unlinks and frees every node whose code is 0; returns the new head.
TransactionNode* RemoveMarkedTransactions(TransactionNode* head);
// Frees every node and empties the list.
void FreeTransactions(TransactionNode*& list);
