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

int CountTransactions(const TransactionNode* list);
// Frees every node and empties the list.
void FreeTransactions(TransactionNode*& list);
