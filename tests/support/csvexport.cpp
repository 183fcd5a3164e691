/*
 * Runs the program's CSV export over the catalog in a test folder, removing any earlier output
 * first so that no old bytes can pass for new ones.
 */
#include "support/csvexport.h"

#include <filesystem>
#include <string>

#include "files/csvrecords.h"
#include "storage/filesystem.h"
#include "support/lists.h"

long ExportOutCsv(const TempFolder& folder, char separator, bool bom) {
    Failure failure;
    const std::string out = folder.File("out.csv");
    std::filesystem::remove(out);
    return ExportCsvFile(Lists(), PosixFileSystem(), folder.File("lumidata.dat"), out, failure,
                         separator, bom);
}
