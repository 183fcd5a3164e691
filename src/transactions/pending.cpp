/*
 * Keeps the pending edits as a singly linked list of heap nodes in CompareTransactions order, the
 * order the update's merge needs to walk the list and the catalog side by side. The list owns its
 * nodes, and a caller must keep the head that is returned, since linking or removing can change
 * it.
 */
#include "transactions/pending.h"

#include <algorithm>

#include "transactions/recordkey.h"

int CompareTransactions(const TransactionNode& a, const TransactionNode& b) {
    int key = CompareRecordKeys(a.record, b.record);
    if (key != 0) return key;
    if (a.code == b.code) return 0;
    // Were the "A" first, the merge would write out the catalog records of that key before it, and
    // the "D" after it would find none to remove.
    return a.code == 'D' ? -1 : 1;
}

TransactionNode* InsertTransaction(TransactionNode* head, TransactionNode* node) {
    node->next = nullptr;
    if (!head) return node;
    for (TransactionNode* n = head; n; n = n->next) {
        if (CompareTransactions(*n, *node) == 0) {
            // The keys are equal, so the node can stay where it is.
            n->record = node->record;
            delete node;
            return head;
        }
    }
    TransactionNode** link = &head;
    while (*link && CompareTransactions(**link, *node) <= 0) link = &(*link)->next;
    node->next = *link;
    *link = node;
    return head;
}

TransactionNode* AddTransactions(TransactionNode* head, std::vector<TransactionNode*> nodes) {
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const TransactionNode* a, const TransactionNode* b) {
                         return CompareTransactions(*a, *b) < 0;
                     });
    TransactionNode** link = &head;
    for (TransactionNode* node : nodes) {
        while (*link && CompareTransactions(**link, *node) <= 0) link = &(*link)->next;
        node->next = *link;
        *link = node;
        // The nodes are sorted, so the next one never belongs before this one and the walk need
        // not restart. Adding C and A to B, D links A, then C, in one pass.
        link = &node->next;
    }
    return head;
}

int CountTransactions(const TransactionNode* list) {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
}

long ProjectedRecords(long catalogRecords, const TransactionNode* list) {
    for (; list; list = list->next)
        catalogRecords += list->code == 'A' ? 1 : list->code == 'D' ? -1 : 0;
    return catalogRecords;
}

int ProjectedChange(const TransactionNode* list, char code, const CatalogRecord& record) {
    // A probe for comparing only; it is never linked.
    TransactionNode node;
    node.code = code;
    node.record = record;
    for (; list; list = list->next)
        if (CompareTransactions(*list, node) == 0) return 0;
    return code == 'A' ? 1 : -1;
}

TransactionNode* RemoveMarkedTransactions(TransactionNode* head) {
    TransactionNode** link = &head;
    while (*link) {
        TransactionNode* n = *link;
        if (n->code == 0) {
            *link = n->next;
            // `link` stays put, as it already leads to the following node, so two marked nodes in
            // a row both go.
            delete n;
        } else {
            link = &n->next;
        }
    }
    return head;
}

void FreeTransactions(TransactionNode*& list) {
    while (list) {
        TransactionNode* next = list->next;
        delete list;
        list = next;
    }
}
