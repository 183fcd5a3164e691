#pragma once

#include <vector>

#include "catalog/record.h"

// A pending edit: "A" adds its record, "D" deletes the catalog record with
// its key; 0 marks a node being withdrawn.
struct TransactionNode {
    char code = 0;
    CatalogRecord record{};
    TransactionNode* next = nullptr;
};

// Record key first; for equal keys a "D" sorts before an "A"; equal code
// and key compare equal.
int CompareTransactions(const TransactionNode& a, const TransactionNode& b);

// Links `node` into the list in transaction order and returns the new head.
// A node equal to one already listed (same code and key) replaces that
// node's record instead, and `node` is freed.
TransactionNode* InsertTransaction(TransactionNode* head, TransactionNode* node);

// Links each of `nodes` into the list in transaction order after every
// node equal to it, so that none replaces another: additions the user
// asked for although their titles are already listed, or a whole file of
// them, linked in one pass. Nodes of equal keys keep their order. Returns
// the new head.
TransactionNode* AddTransactions(TransactionNode* head, std::vector<TransactionNode*> nodes);

int CountTransactions(const TransactionNode* list);
// The records a catalog of `catalogRecords` would hold after an update with
// `list`, taking every "D" to remove one: the catalog, plus the additions,
// less the deletions.
long ProjectedRecords(long catalogRecords, const TransactionNode* list);
// What inserting a node of `code` and the key of `record` adds to that: 0
// when it would replace a listed node, else 1 for an "A" and -1 for a "D".
int ProjectedChange(const TransactionNode* list, char code, const CatalogRecord& record);
// Unlinks and frees every node whose code is 0; returns the new head.
TransactionNode* RemoveMarkedTransactions(TransactionNode* head);
// Frees every node and empties the list.
void FreeTransactions(TransactionNode*& list);
