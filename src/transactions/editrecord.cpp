/*
 * Holds the one shared record, zeroed when the program starts.
 */
#include "transactions/editrecord.h"

CatalogRecord EditRecord{};
