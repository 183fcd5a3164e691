#pragma once

#include "catalog/record.h"

// The record a dialog is building: the Add/Change/Delete dialog's
// transaction record, or the Search dialog's keys. The field dialogs write
// into it.
extern CatalogRecord EditRecord;
