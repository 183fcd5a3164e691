#include "resources/strings.h"

#include <algorithm>
#include <iterator>

// Each group starts with its caption, the name of the routine that reports;
// the ids after it are that routine's messages. Description defaults are
// stored padded with blanks to 15 characters, as the lists hold them.
constexpr StringEntry kStringTable[] = {
    // Stand-in for an id without text
    {0, "Invalid String ID"},

    // Main window
    {1, "MainWndProc()"},
    {2, "GlobalAlloc() failed\nInsufficient Memory"},
    {3, "Could not set timer\nUsed by other programs"},
    {4, "LUMIDATA.DAT is not a valid Lumitape data file"},
    {5, "LUMIDEMO.DAT is not a valid Lumitape data file"},
    {6, "wFormSize has an invalid value"},
    {7, "DialogBox() failed"},
    {8, "No Record Selected\nDisplay file, point to record and\n click left mouse button"},
    {9, "Invalid IDM_EDIT code"},
    {10, "This feature has not yet been implemented"},
    {11, "Could not open search file"},
    {12, "Sort Error"},
    {13, "Could not initialize description lists"},
    {14, "Unprocessed Transactions Pending\nProcess before exiting program?"},

    // File records
    {16, "FileRecords()"},
    {17, "Could not open file"},
    {18, "Found fractional record\nFile cannot be valid Lumitape data file"},
    {19, "Could not close file"},
    {20, "FileRecords() result was too large"},

    // Record window refill
    {24, "RefillBuffer()"},
    {25, "Offset exceeds file size"},
    {26, "Could not open file"},
    {27, "_llseek() failed to set file pointer"},
    {28, "Unable to close file"},

    // Add/Change/Delete
    {32, "ACD()"},
    {33, "Invalid Transaction Code"},
    {34, "GlobalAlloc() failed"},

    // Actor 1 name
    {40, "Actor()"},
    {41, "LocalAlloc() failed"},

    // Actor 2 name
    {48, "Actor2()"},
    {49, "LocalAlloc() failed"},

    // Actor 3 name
    {56, "Actor3()"},
    {57, "LocalAlloc() failed"},

    // Comment search text
    {64, "CommentSearch()"},
    {65, "LocalAlloc() failed"},

    // Director name
    {72, "Director()"},
    {73, "LocalAlloc() failed"},

    // Index number
    {80, "Index()"},
    {81, "LocalAlloc() failed"},
    {82, "An index number has at most four digits."},

    // Review of pending transactions
    {88, "Review()"},
    {89, "Invalid transaction code"},
    {90, "Remove selected transactions from list?"},

    // Title
    {96, "Title()"},
    {97, "LocalAlloc() failed"},

    // Update pass
    {104, "Update()"},
    {105, "No transactions to process"},
    {106, "LocalAlloc() failed"},
    {107, "GlobalAlloc() failed"},
    {108, "_lopen() failed on old data file"},
    {109, "_lread() failed on old data file"},
    {110, "_lcreat() failed on new data file"},
    {111, "_lwrite() failed on new data file"},

    // Year
    {112, "Year()"},
    {113, "LocalAlloc() failed"},

    // Update: no catalog is open (its path was too long to hold).
    {114, "No catalog is open: open one or make a new one first."},

    // Year: a pasted number too long
    {115, "A year has at most four digits."},

    // Cassette number
    {120, "Cassette()"},
    {121, "LocalAlloc() failed"},
    {122, "A cassette number has at most four digits."},

    // Comment text, and every field box: what no field holds
    {128, "CommentText()"},
    {129, "Tab, line breaks and other control characters cannot be stored."},

    // New file
    {176, "NewFileDlg()"},
    {177, "Insufficient memory"},

    // Save As
    {184, "SaveAsDlg()"},
    {185, "Insufficient memory"},

    // Open file
    {192, "OpenDlg()"},
    {193, "Insufficient memory"},
    {194, "No filename specified"},

    // File name check
    {200, "CheckFileName()"},
    {201, "Wildcards not allowed"},

    // Long-format lines
    {208, "disp_rec()"},
    {209, "Invalid DataLine value"},

    // Sort
    {216, "SortFile()"},
    {217, "Unable to open input file for sort"},
    {218, "Unable to open output file for sort"},
    {219, "Unable to close merge file for sort"},
    {220, "LocalAlloc() failed"},
    {221, "fread() failed"},
    {222, "fclose() failed"},
    {223, "TMP and current folder paths are too long for sort files"},

    // Sort runs
    {224, "SortTreeToFile()"},
    {225, "Unable to write to file - disk may be full"},
    {226, "LocalFree() failed"},

    // Merge of sort runs
    {229, "fread() error on File 1"},
    {230, "fread() error on File 2"},
    {231, "fwrite() error on File 3"},
    {232, "MergeFiles()"},
    {233, "Unable to open File 1 for merge"},
    {234, "Unable to open File 2 for merge"},
    {235, "Unable to open File 3 for merge"},
    {236, "Error in setting buffer for File 1"},
    {237, "Error in setting buffer for File 2"},
    {238, "Error in setting buffer for File 3"},

    // Search pass
    {240, "MwpSearchFile()"},
    {241, "Unable to open base file"},
    {242, "Unable to open search output file"},
    {243, "fread() failed on base file"},
    {244, "fwrite() failed on search file - disk may be full"},
    {245, "fclose() failed"},
    {246, "No titles match the search keys."},

    // Description lists
    {248, "InitDescLists()"},
    {249, "GlobalAlloc() failed"},
    {250, "LoadString() failed"},
    {251, "_lread() failed on configuration file"},
    {252, "_lclose() failed on configuration file"},
    {253, "GlobalLock() failed"},

    // Subjects: default descriptions
    {256, "Action         "},
    {257, "Adult          "},
    {258, "Animated       "},
    {259, "Biographical   "},
    {260, "Caper          "},
    {261, "Contemporary   "},
    {262, "Courtroom      "},
    {263, "Crime          "},
    {264, "Dance          "},
    {265, "Detective      "},
    {266, "Disaster       "},
    {267, "Family         "},
    {268, "Futuristic     "},
    {269, "Gangster       "},
    {270, "Historical     "},
    {271, "Horror         "},
    {272, "International  "},
    {273, "Journalism     "},
    {274, "Military       "},
    {275, "Medical        "},
    {276, "Murder         "},
    {277, "Musical        "},
    {278, "Period         "},
    {279, "Police         "},
    {280, "Political      "},
    {281, "Prison         "},
    {282, "Psychological  "},
    {283, "Religious      "},
    {284, "Rock           "},
    {285, "Romantic       "},
    {286, "Science        "},
    {287, "Science-Fiction"},
    {288, "Sex            "},
    {289, "Social         "},
    {290, "Sports         "},
    {291, "Supernatural   "},
    {292, "Suspense       "},
    {293, "Terror         "},
    {294, "War            "},
    {295, "Western        "},
    {296, "Youth          "},
    {297, "Miscellaneous  "},

    // Code without a value
    {302, "[none]         "},

    // Subjects: list header
    {303, "Subjects"},

    // Forms: default descriptions
    {304, "Adventure      "},
    {305, "Classic        "},
    {306, "Comedy         "},
    {307, "Comedy-drama   "},
    {308, "Compilation    "},
    {309, "Concert        "},
    {310, "Documentary    "},
    {311, "Docu-drama     "},
    {312, "Drama          "},
    {313, "Epic           "},
    {314, "Fantasy        "},
    {315, "Farce          "},
    {316, "Intrigue       "},
    {317, "Melodrama      "},
    {318, "Mystery        "},
    {319, "One-man-show   "},
    {320, "Opera          "},
    {321, "Revue          "},
    {322, "Romance        "},
    {323, "Satire         "},
    {324, "Spoof          "},
    {325, "Story          "},
    {326, "Thriller       "},
    {327, "Variety        "},

    // Forms: list header
    {335, "Forms"},

    // Ratings: default descriptions
    {336, "**** Excellent "},
    {337, "***+ Very Good "},
    {338, "*** Good       "},
    {339, "**+ Pretty Good"},
    {340, "** Fair        "},
    {341, "*+ Poor        "},
    {342, "* Bad          "},
    {343, "+ Abysmal      "},

    // Ratings: list header
    {351, "Ratings"},

    // MPAA Codes: default descriptions
    {352, "MPAA G Rated   "},
    {353, "MPAA PG Rated  "},
    {354, "MPAA PG13 Rated"},
    {355, "MPAA R Rated   "},
    {356, "MPAA X Rated   "},
    {357, "MPAA Not Rated "},
    {358, "MPAA NC17 Rated"},
    {359, "[not assigned] "},

    // MPAA Codes: list header
    {367, "MPAA Codes"},

    // Color Types: default descriptions
    {368, "Color          "},
    {369, "Black and White"},
    {370, "Colorized B+W  "},
    {371, "Color/B+W Mix  "},

    // Color Types: list header
    {383, "Color Types"},

    // Sound Types: default descriptions
    {384, "Mono Sound     "},
    {385, "Stereo Sound   "},
    {386, "Hi-Fi Sound    "},
    {387, "Digital Sound  "},
    {388, "Magnetic Sound "},
    {389, "Optical Sound  "},
    {390, "Silent Sound   "},
    {391, "Dubbed Sound   "},

    // Sound Types: list header
    {399, "Sound Types"},

    // Formats: default descriptions
    {400, "VHS Video      "},
    {401, "Beta Video     "},
    {402, "S-VHS Video    "},
    {403, "8mm Video      "},
    {404, "Betacam Video  "},
    {405, "M II Video     "},
    {406, "3/4 inch Video "},
    {407, "1 inch Video   "},
    {408, "2 inch Quad    "},
    {409, "8mm Film       "},
    {410, "16mm Film      "},
    {411, "35mm Film      "},
    {412, "70mm Film      "},
    {413, "Other Format   "},

    // Formats: list header
    {415, "Formats"},

    // Length
    {416, "LengthDlg()"},
    {417, "LocalAlloc() failed"},
    {418, "A length has at most three digits (999 minutes)."},

    // Printer driver setup
    {424, "PrSetupCallDriver()"},
    {425, "Error in setting up printer"},

    // Print File box
    {432, "PrintFileDlg()"},
    {433, "GetPrinterDC() failed"},

    // Report job
    {436, "MwpPrintFile()"},
    {437, "Unable to start Print Job"},
    {438, "NULL Abort window handle"},

    // Print Labels box
    {440, "PrintLabelsDlg()"},
    {441, "GetPrinterDC() failed"},
    {442, "Start at label must be a label of the sheet, from 1 to the labels it holds."},

    // Label job
    {444, "MwpPrintFile()"},
    {445, "GetPrinterDC() failed"},
    {446, "Unable to start Print Job"},
    {447, "NULL Abort window handle"},

    // File names
    {448, "lumidemo.dat"},
    {449, "lumidata.dat"},
    {450, "lumisrch.dat"},
    {451, "lumisort.dat"},
    // The menu bar's reason why the commands that change the catalog are
    // grayed.
    {452, "View only: open in another Lumitape window"},

    // Printer setup box
    {456, "PrSetupDlg()"},
    {458, "Cannot access specified driver"},

    // Case translation and conversion streams
    {464, "TranslateCaseDlg()"},
    {465, "Cannot open base file"},
    {466, "Cannot set up input buffer"},
    {467, "Cannot open new file"},
    {468, "Cannot set up output buffer"},
    {469, "fread() error"},
    {470, "fwrite() error"},
    {471, "fcloseall() error"},
    {472, "fclose() error"},

    // Direct printing to a port
    {473, "MwpPrintFileDirect()"},
    {474, "Cannot open printer handle"},
    {475, "Cannot open printer stream"},

    // Old file to convert
    {480, "FileConvertOldFileDlg"},
    {481, "Insufficient memory"},
    {482, "No filename specified"},

    // New (converted) file
    {487, "FileConvertNewFileDlg()"},
    {488, "Insufficient memory"},

    // File conversion
    {496, "MwpFileConvert()"},

    // Print job names
    {512, "Lumitape Report"},
    {513, "Lumitape Labels"},
    // The caption of the PDF file printer's own reports.
    {520, "PDF file"},

    // Customize Descriptions
    {528, "CustomizeDescsDlg()"},

    // CSV import: the problems of a row, each after its line and column
    {760, "ImportCsv()"},
    {761, "longer than the field holds"},
    {762, "not a year or a date"},
    {763, "not a number that fits the field"},
    {764, "not a description of its list"},
    {765, "a letter that Windows-1252 cannot hold"},
    {766, "not UTF-8 text"},
    {767, "a quoted field is never closed"},
    {768, "more fields than the first line names"},
    {769, "not a date (YYYY-MM-DD)"},
    {770, "(not imported)"},
    {771, "Line %ld, %s: %s"},
    {772, "Line %ld: %s"},
    {773, "%ld rows: %ld to add, %ld refused."},
    {774, "Line %ld: already on cassette %s, index %s"},
    {775, "%ld row: %ld to add, %ld refused."},

    // CSV export
    {776, "ExportCsv()"},

    // CSV import: a field that holds a control character
    {777, "a Tab or another control character"},
    {778, "cut to fit"},
    {779, "no comment line left for it"},
    {780, " %ld titles cut to 40 letters."},
    {781, "Read as Windows-1252: the file is not UTF-8 text."},
    {782, "No column goes to Title: choose one for it."},
    {783, " %ld title cut to 40 letters."},

    // Duplicate titles: printf texts with the title, year, cassette and
    // index of the title already there, or a count
    {784, "CheckDuplicate()"},
    {785, "\"%s\" (%s) is already in the catalog,\non cassette %s, index %s.\nAdd it anyway?"},
    {786, "\"%s\" (%s) is already pending,\non cassette %s, index %s.\nAdd it anyway?"},
    {787, "%ld rows repeat titles already in the catalog or pending.\nAdd them anyway?"},
    {788, "No titles share a title and year."},
    {789, "Could not read the catalog"},
    {790, "Could not write the file of duplicate titles"},
    {791, "%ld row repeats a title already in the catalog or pending.\nAdd it anyway?"},
    // The same, for a title there with no cassette number
    {792, "\"%s\" (%s) is already in the catalog,\nwith no cassette number.\nAdd it anyway?"},
    {793, "\"%s\" (%s) is already pending,\nwith no cassette number.\nAdd it anyway?"},
    {794, "Line %ld: already there, with no cassette number"},

    // Pending edits kept beside the catalog and found again at the next
    // start: the caption, the date they were made (a printf text), and the
    // parts of the question
    {795, "Review them? Yes: they are pending again. No: they are discarded."},
    {796, "Pending Edits"},
    {797, "They were made %s."},
    {798, "The catalog was replaced since: an update applies them to it as it is now."},
    {799, "The last edit was cut short, perhaps by a power cut, and is dropped."},

    // Statistics
    {880, "Statistics()"},
    {881, "SavePng()"},

    // Start-up: the catalog or folder named on the command line, and the
    // data folder the desktop entry starts in (formats with the name, and
    // the system's reason).
    {1020, "%s is not a valid Lumitape data file."},
    {1021, "%s does not exist.\nMake it a new empty catalog?"},
    {1022, "Could not make the data folder %s:\n%s."},
    {1023, "Could not copy the demonstration catalog to %s:\n%s."},
    {1024, "Could not work in the folder %s:\n%s."},

    // File records: a catalog's name that is a folder's (a format with it).
    {1030, "%s is a folder, not a Lumitape data file."},

    // Add/Change/Delete: an addition the catalog has no room for (a format
    // with the catalog's name and its records with the pending changes).
    {1035,
     "With the pending changes, %s holds %lld records: a catalog holds at most 32767.\nThis title "
     "cannot be added: cancel, then delete some titles or withdraw additions with Review."},

    // Opening a catalog another window holds: a question with its name.
    {1040,
     "%s is open in another Lumitape window, which may change it.\nOpen it here for viewing "
     "only? Nothing can be added, changed or saved while it is open there."},
    // A catalog shown for viewing only, once the other window let it go.
    {1041,
     "%s is no longer open in another Lumitape window.\nEdit it here? Titles can then be "
     "added, changed and saved in this window."},

    // Update: what keeps the catalog whole when a step of putting the new
    // file in place fails, or when the result would be too large. Formats
    // with the file name and the system's reason (or the record count),
    // shown in plain message boxes with larger buffers.
    {1105,
     "Could not finish the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {1106,
     "Could not keep the previous catalog as %s:\n%s.\nThe catalog is unchanged; the transactions "
     "are still pending."},
    {1107,
     "Could not put the new catalog in place as %s:\n%s.\nThe catalog is unchanged; the "
     "transactions are still pending."},
    {1108,
     "%s is not a valid Lumitape data file and is left as it is.\nThe transactions are still "
     "pending."},
    {1109,
     "The catalog %s has been updated, but the system could not confirm that it is safely on "
     "disk:\n%s."},
    {1110,
     "Could not read the catalog %s:\n%s.\nIt is left as it is; the transactions are still "
     "pending."},
    {1111,
     "%s would hold %lld records, more than the 32767 a catalog can hold.\nNothing was written; "
     "the transactions are still pending. Withdraw additions with Review or delete some titles, "
     "then update again."},

    // Update: a catalog another program has rewritten meanwhile.
    {1112,
     "%s has been changed on disk since it was opened here, perhaps by another program.\nNothing "
     "was written; the transactions are still pending. Save As writes them, with the catalog as "
     "it is now, to a file of another name."},
    // Update: a Save As target that another window has open.
    {1113,
     "%s is open in another Lumitape window.\nNothing was written; the transactions are still "
     "pending. Save As to another name, or close the catalog there first."},
    // Update: the new catalog cannot be made or written.
    {1120,
     "Could not create the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {1121,
     "Could not write the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {1122,
     "%s is a folder, not a Lumitape data file.\nNothing was written; the transactions are still "
     "pending."},

    // Pending edits: the journal could not be written or read.
    {1130,
     "The edit is pending, but could not be kept in %s:\n%s.\nIt is lost if the program ends "
     "before the next update."},
    {1131, "%s holds pending edits that cannot be read:\n%s.\nThe next edit writes it anew."},
    {1132, "%s holds %lld pending edits that were never applied to the catalog."},

    // File boxes: a name that is a folder's (a format with the name).
    {1202, "%s is a folder, not a file."},
    // Any name the program is given: a fully qualified path of more than
    // 127 characters (a format with the path).
    {1203, "The path %s is too long: a path can have at most 127 characters."},

    // Direct printing: a port that cannot be opened or refused the text.
    {1261, "Cannot open printer handle %s:\n%s.\nNothing was printed."},
    {1262, "Could not write to the printer port %s:\n%s.\nThe printout is incomplete."},
    // The PDF file printer: the file cannot be written.
    {1264, "Could not write the PDF file %s:\n%s.\nNothing was printed."},

    // Case translation: what keeps the catalog whole when a step of putting
    // the new file in place fails (formats with the file and the reason).
    {1273, "Could not finish the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {1274, "Could not keep the previous catalog as %s:\n%s.\nThe catalog is unchanged."},
    {1275, "Could not put the new catalog in place as %s:\n%s.\nThe catalog is unchanged."},
    {1276,
     "The case of the catalog %s has been translated, but the system could not confirm that it is "
     "safely on disk:\n%s."},

    {1277,
     "%s has been changed on disk since it was opened here, perhaps by another program.\nNothing "
     "was written. Open the catalog again, then translate the case."},
    // Case translation: the catalog cannot be read, or the new file made.
    {1278, "Could not open the catalog %s:\n%s.\nThe catalog is unchanged."},
    {1279, "Could not create the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {1280, "Could not read the catalog %s:\n%s.\nThe catalog is unchanged."},
    {1281, "Could not write the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {1282,
     "%s is not a valid Lumitape data file: it ends in part of a record.\nThe catalog is "
     "unchanged."},

    // Conversion of an old catalog: formats with the file name (and the
    // system's reason), shown in plain message boxes.
    {1283, "%s is the file being converted.\nThe converted file needs another name."},
    {1284,
     "%s holds %lld records, more than the 32767 a catalog can hold.\nNothing was converted. Split "
     "it into parts of at most 32767 records, each under the same name in a folder of its own, and "
     "convert each part."},
    {1285, "Could not put the converted file in place as %s:\n%s.\nThat file is unchanged."},
    {1286,
     "The converted file %s is complete, but the system could not confirm that it is safely on "
     "disk:\n%s."},
    {1287, "%s is the catalog that is open.\nThe converted file needs another name."},
    {1288, "%s is where the catalog is being saved.\nThe converted file needs another name."},
    {1289, "%s is open in another Lumitape window.\nThe converted file needs another name."},

    // CSV files: formats with the file and the reason (or a count).
    {1300, "Could not read %s:\n%s.\nNothing was imported."},
    {1301,
     "%s has no Title column.\nIts first line must name the columns, as an export writes them. "
     "Nothing was imported."},
    {1302, "Could not write %s:\n%s.\nNothing was exported."},
    {1303, "Could not read the displayed titles in %s:\n%s.\nNothing was exported."},
    {1304, "%s now holds the %lld displayed titles."},
    {1305,
     "With the pending changes and these rows, %s would hold %lld records: a catalog holds at most "
     "32767.\nNothing was imported."},
    {1306, "%s is the catalog that is open.\nThe CSV file needs another name."},
    {1307,
     "The import's columns and values could not be kept in %s for the next import:\n%s.\nThe "
     "rows were queued."},
    {1308, "%s holds no line.\nIts first line must name the columns. Nothing was imported."},

    // Customize Descriptions: a set file that cannot be written or deleted
    // (formats with the file and the reason).
    {1320,
     "Could not write the description set %s:\n%s.\nNothing was saved; the changes are still in "
     "the box."},
    {1321, "Could not delete the description set %s:\n%s.\nIts descriptions stay in use."},
    // Description lists: a set file that cannot be read whole.
    {1322, "Could not read the description set %s:\n%s."},
    {1323,
     "The description set %s is shorter than its list.\nDelete or rename it to use the original "
     "descriptions."},
    {1324, "Could not close the description set %s:\n%s."},

    // Statistics: the titles counted, the picture saved (formats with the
    // file and the reason).
    {1360, "Could not read the titles in %s:\n%s.\nNo statistics are shown."},
    {1361, "Could not write %s:\n%s.\nNothing was saved."},
    {1362, "The statistics are saved as %s."},
    {1363, "%s is the catalog that is open.\nThe picture needs another name."},
    {1364, "%s ends in part of a record.\nIts complete titles are counted."},
};

namespace {

constexpr bool SortedWithUniqueIds() {
    for (std::size_t i = 1; i < std::size(kStringTable); ++i) {
        if (kStringTable[i - 1].id >= kStringTable[i].id) return false;
    }
    return true;
}

// StringText's binary search depends on this.
static_assert(SortedWithUniqueIds(), "string table must be sorted by id, no id twice");

}  // namespace

const std::size_t kStringTableSize = std::size(kStringTable);

std::string_view StringText(int id) {
    const StringEntry* end = kStringTable + kStringTableSize;
    const StringEntry* it = std::lower_bound(
        kStringTable, end, id, [](const StringEntry& e, int key) { return e.id < key; });
    if (it == end || it->id != id) return {};
    return it->text;
}

constexpr FormatEntry kFormatTable[] = {
    {1020, FormatArguments::File},           // start: the named catalog is not valid
    {1021, FormatArguments::File},           // start: make the named catalog?
    {1022, FormatArguments::FileAndReason},  // start: make the data folder
    {1023, FormatArguments::FileAndReason},  // start: copy the demonstration catalog
    {1024, FormatArguments::FileAndReason},  // start: enter the folder
    {1030, FormatArguments::File},           // file records: a folder
    {1035, FormatArguments::FileAndCount},   // Add: the catalog has no room
    {1040, FormatArguments::File},           // open: held by another window
    {1041, FormatArguments::File},           // view only: the other window let go
    {1105, FormatArguments::FileAndReason},  // update: finish the new catalog
    {1106, FormatArguments::FileAndReason},  // update: keep the backup
    {1107, FormatArguments::FileAndReason},  // update: replace the catalog
    {1108, FormatArguments::File},           // update: not a valid catalog
    {1109, FormatArguments::FileAndReason},  // update: not confirmed on disk
    {1110, FormatArguments::FileAndReason},  // update: catalog unreadable
    {1111, FormatArguments::FileAndCount},   // update: too many records
    {1112, FormatArguments::File},           // update: changed on disk
    {1113, FormatArguments::File},           // update: target open elsewhere
    {1120, FormatArguments::FileAndReason},  // update: create the new catalog
    {1121, FormatArguments::FileAndReason},  // update: write the new catalog
    {1122, FormatArguments::File},           // update: the catalog is a folder
    {1130, FormatArguments::FileAndReason},  // pending edits: keep them on disk
    {1131, FormatArguments::FileAndReason},  // pending edits: read them back
    {1132, FormatArguments::FileAndCount},   // pending edits: found again
    {1202, FormatArguments::File},           // file boxes: a folder's name
    {1203, FormatArguments::File},           // any name: the path is too long
    {1261, FormatArguments::FileAndReason},  // direct printing: open the port
    {1262, FormatArguments::FileAndReason},  // direct printing: write to the port
    {1264, FormatArguments::FileAndReason},  // PDF file printer: write the file
    {1273, FormatArguments::FileAndReason},  // case translation: finish the new catalog
    {1274, FormatArguments::FileAndReason},  // case translation: keep the backup
    {1275, FormatArguments::FileAndReason},  // case translation: replace the catalog
    {1276, FormatArguments::FileAndReason},  // case translation: not confirmed on disk
    {1277, FormatArguments::File},           // case translation: changed on disk
    {1278, FormatArguments::FileAndReason},  // case translation: open the catalog
    {1279, FormatArguments::FileAndReason},  // case translation: create the new file
    {1280, FormatArguments::FileAndReason},  // case translation: read the catalog
    {1281, FormatArguments::FileAndReason},  // case translation: write the new file
    {1282, FormatArguments::File},           // case translation: part of a record
    {1283, FormatArguments::File},           // conversion: the file being converted
    {1284, FormatArguments::FileAndCount},   // conversion: too many records
    {1285, FormatArguments::FileAndReason},  // conversion: put in place
    {1286, FormatArguments::FileAndReason},  // conversion: not confirmed on disk
    {1287, FormatArguments::File},           // conversion: the open catalog
    {1288, FormatArguments::File},           // conversion: the Save As target
    {1289, FormatArguments::File},           // conversion: open in another window
    {1300, FormatArguments::FileAndReason},  // CSV import: file unreadable
    {1301, FormatArguments::File},           // CSV import: no Title column
    {1302, FormatArguments::FileAndReason},  // CSV export: cannot write
    {1303, FormatArguments::FileAndReason},  // CSV export: cannot read the view
    {1304, FormatArguments::FileAndCount},   // CSV export: done
    {1305, FormatArguments::FileAndCount},   // CSV import: too many records
    {1306, FormatArguments::File},           // CSV export: the open catalog
    {1307, FormatArguments::FileAndReason},  // CSV import: the choices not kept
    {1308, FormatArguments::File},           // CSV import: no line at all
    {1320, FormatArguments::FileAndReason},  // Customize: write the set
    {1321, FormatArguments::FileAndReason},  // Customize: delete the set
    {1322, FormatArguments::FileAndReason},  // description lists: read a set
    {1323, FormatArguments::File},           // description lists: a set too short
    {1324, FormatArguments::FileAndReason},  // description lists: close a set
    {1360, FormatArguments::FileAndReason},  // statistics: read the titles
    {1361, FormatArguments::FileAndReason},  // statistics: write the picture
    {1362, FormatArguments::File},           // statistics: the picture saved
    {1363, FormatArguments::File},           // statistics: the open catalog
    {1364, FormatArguments::File},           // statistics: part of a record
};

static_assert(std::is_sorted(std::begin(kFormatTable), std::end(kFormatTable),
                             [](const FormatEntry& a, const FormatEntry& b) {
                                 return a.id < b.id;
                             }),
              "format table must be sorted by id");

const std::size_t kFormatTableSize = std::size(kFormatTable);

const FormatEntry* FindFormat(int id) {
    const FormatEntry* end = kFormatTable + kFormatTableSize;
    const FormatEntry* it = std::lower_bound(
        kFormatTable, end, id, [](const FormatEntry& e, int key) { return e.id < key; });
    return it == end || it->id != id ? nullptr : it;
}
