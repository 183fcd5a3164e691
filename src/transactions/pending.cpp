#include "transactions/pending.h"

TransactionNode* PendingTransactions = nullptr;

int CountTransactions(const TransactionNode* list) {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
}

void FreeTransactions(TransactionNode*& list) {
    while (list) {
        TransactionNode* next = list->next;
        delete list;
        list = next;
    }
}
