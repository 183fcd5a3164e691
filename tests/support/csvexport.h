#pragma once

#include "support/tempfolder.h"

// Exports the folder's "lumidata.dat", shown by Lists(), to "out.csv" in
// it, written afresh, with this separator and byte order mark; what
// ExportCsvFile returns.
long ExportOutCsv(const TempFolder& folder, char separator, bool bom);
