#pragma once

#include "catalog/record.h"

// The record key that orders a catalog, the pending transactions and the
// update merge: the title without regard to case, then the year as stored.
// Returns negative when a sorts before b, 0 for equal keys, else positive.
// Reads at most the 41 title bytes and the 5 year bytes of each record, so a
// damaged record without terminators is safe to compare.
int CompareRecordKeys(const CatalogRecord& a, const CatalogRecord& b);
