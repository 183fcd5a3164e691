#include "resources/strings.h"

#include <algorithm>
#include <iterator>

#include "resources/stringids.h"

// Each group starts with its caption, the name of the routine that reports;
// the ids after it are that routine's messages. Description defaults are
// stored padded with blanks to 15 characters, as the lists hold them.
constexpr StringEntry kStringTable[] = {
    // Stand-in for an id without text
    {IDS_NO_TEXT, "Invalid String ID"},

    // Main window
    {IDS_MAIN_CAPTION, "MainWndProc()"},
    {IDS_NO_MEMORY, "GlobalAlloc() failed\nInsufficient Memory"},
    {IDS_NO_TIMER, "Could not set timer\nUsed by other programs"},
    {IDS_BAD_DATA_FILE, "LUMIDATA.DAT is not a valid Lumitape data file"},
    {IDS_BAD_DEMO_FILE, "LUMIDEMO.DAT is not a valid Lumitape data file"},
    {IDS_BAD_FORMAT, "wFormSize has an invalid value"},
    {IDS_DIALOG_FAILED, "DialogBox() failed"},
    {IDS_NO_SELECTION,
     "No Record Selected\nDisplay file, point to record and\n click left mouse button"},
    {IDS_BAD_EDIT_CODE, "Invalid IDM_EDIT code"},
    {IDS_NOT_IMPLEMENTED, "This feature has not yet been implemented"},
    {IDS_NO_SEARCH_FILE, "Could not open search file"},
    {IDS_SORT_ERROR, "Sort Error"},
    {IDS_NO_DESCLISTS, "Could not initialize description lists"},
    {IDS_PENDING_AT_EXIT, "Unprocessed Transactions Pending\nProcess before exiting program?"},

    // File records
    {IDS_FILERECORDS_CAPTION, "FileRecords()"},
    {IDS_FR_OPEN, "Could not open file"},
    {IDS_FR_FRACTIONAL, "Found fractional record\nFile cannot be valid Lumitape data file"},
    {IDS_FR_CLOSE, "Could not close file"},
    {IDS_FR_TOO_LARGE, "FileRecords() result was too large"},

    // Record window refill
    {IDS_REFILL_CAPTION, "RefillBuffer()"},
    {IDS_RB_OFFSET, "Offset exceeds file size"},
    {IDS_RB_OPEN, "Could not open file"},
    {IDS_RB_SEEK, "_llseek() failed to set file pointer"},
    {IDS_RB_CLOSE, "Unable to close file"},

    // Add/Change/Delete
    {IDS_ACD_CAPTION, "ACD()"},
    {IDS_ACD_BAD_CODE, "Invalid Transaction Code"},
    {IDS_ACD_NO_MEMORY, "GlobalAlloc() failed"},

    // Actor 1 name
    {IDS_ACTOR_CAPTION, "Actor()"},
    {IDS_ACTOR_NO_MEMORY, "LocalAlloc() failed"},

    // Actor 2 name
    {IDS_ACTOR2_CAPTION, "Actor2()"},
    {IDS_ACTOR2_NO_MEMORY, "LocalAlloc() failed"},

    // Actor 3 name
    {IDS_ACTOR3_CAPTION, "Actor3()"},
    {IDS_ACTOR3_NO_MEMORY, "LocalAlloc() failed"},

    // Comment search text
    {IDS_COMMENTSEARCH_CAPTION, "CommentSearch()"},
    {IDS_COMMENTSEARCH_NO_MEMORY, "LocalAlloc() failed"},

    // Director name
    {IDS_DIRECTOR_CAPTION, "Director()"},
    {IDS_DIRECTOR_NO_MEMORY, "LocalAlloc() failed"},

    // Index number
    {IDS_INDEX_CAPTION, "Index()"},
    {IDS_INDEX_NO_MEMORY, "LocalAlloc() failed"},
    {IDS_INDEX_TOO_LONG, "An index number has at most four digits."},

    // Review of pending transactions
    {IDS_REVIEW_CAPTION, "Review()"},
    {IDS_REVIEW_BAD_CODE, "Invalid transaction code"},
    {IDS_REVIEW_REMOVE, "Remove selected transactions from list?"},

    // Title
    {IDS_TITLE_CAPTION, "Title()"},
    {IDS_TITLE_NO_MEMORY, "LocalAlloc() failed"},

    // Update pass
    {IDS_UPDATE_CAPTION, "Update()"},
    {IDS_UPD_NOTHING, "No transactions to process"},
    {IDS_UPD_NAMES, "LocalAlloc() failed"},
    {IDS_UPD_MEMORY, "GlobalAlloc() failed"},
    {IDS_UPD_OPEN_OLD, "_lopen() failed on old data file"},
    {IDS_UPD_READ_OLD, "_lread() failed on old data file"},
    {IDS_UPD_CREATE_NEW, "_lcreat() failed on new data file"},
    {IDS_UPD_WRITE_NEW, "_lwrite() failed on new data file"},

    // Year
    {IDS_YEAR_CAPTION, "Year()"},
    {IDS_YEAR_NO_MEMORY, "LocalAlloc() failed"},

    // Update: no catalog is open (its path was too long to hold).
    {IDS_UPD_NO_CATALOG, "No catalog is open: open one or make a new one first."},

    // Year: a pasted number too long
    {IDS_YEAR_TOO_LONG, "A year has at most four digits."},

    // Cassette number
    {IDS_CASSETTE_CAPTION, "Cassette()"},
    {IDS_CASSETTE_NO_MEMORY, "LocalAlloc() failed"},
    {IDS_CASSETTE_TOO_LONG, "A cassette number has at most four digits."},

    // Comment text, and every field box: what no field holds
    {IDS_COMMENT_TEXT_CAPTION, "CommentText()"},
    {IDS_FIELD_CONTROL_CHARACTERS,
     "Tab, line breaks and other control characters cannot be stored."},

    // New file
    {IDS_NEWFILE_CAPTION, "NewFileDlg()"},
    {IDS_NEWFILE_NO_MEMORY, "Insufficient memory"},

    // Save As
    {IDS_SAVEAS_CAPTION, "SaveAsDlg()"},
    {IDS_SAVEAS_NO_MEMORY, "Insufficient memory"},

    // Open file
    {IDS_OPEN_CAPTION, "OpenDlg()"},
    {IDS_OPEN_NO_MEMORY, "Insufficient memory"},
    {IDS_OPEN_NO_NAME, "No filename specified"},

    // File name check
    {IDS_CHECKNAME_CAPTION, "CheckFileName()"},
    {IDS_NO_WILDCARDS, "Wildcards not allowed"},

    // Long-format lines
    {IDS_DISPREC_CAPTION, "disp_rec()"},
    {IDS_BAD_DATALINE, "Invalid DataLine value"},

    // Sort
    {IDS_SORTFILE_CAPTION, "SortFile()"},
    {IDS_SF_OPEN_INPUT, "Unable to open input file for sort"},
    {IDS_SF_OPEN_RUN, "Unable to open output file for sort"},
    {IDS_SF_CLOSE_RUN, "Unable to close merge file for sort"},
    {IDS_SF_MEMORY, "LocalAlloc() failed"},
    {IDS_SF_READ, "fread() failed"},
    {IDS_SF_CLOSE_INPUT, "fclose() failed"},
    {IDS_SF_NO_FOLDER, "TMP and current folder paths are too long for sort files"},

    // Sort runs
    {IDS_TREE_CAPTION, "SortTreeToFile()"},
    {IDS_TREE_WRITE, "Unable to write to file - disk may be full"},
    {IDS_TREE_FREE, "LocalFree() failed"},

    // Merge of sort runs
    {IDS_MERGE_READ_1, "fread() error on File 1"},
    {IDS_MERGE_READ_2, "fread() error on File 2"},
    {IDS_MERGE_WRITE, "fwrite() error on File 3"},
    {IDS_MERGE_CAPTION, "MergeFiles()"},
    {IDS_MERGE_OPEN_1, "Unable to open File 1 for merge"},
    {IDS_MERGE_OPEN_2, "Unable to open File 2 for merge"},
    {IDS_MERGE_OPEN_3, "Unable to open File 3 for merge"},
    {IDS_MERGE_BUFFER_1, "Error in setting buffer for File 1"},
    {IDS_MERGE_BUFFER_2, "Error in setting buffer for File 2"},
    {IDS_MERGE_BUFFER_3, "Error in setting buffer for File 3"},

    // Search pass
    {IDS_SEARCH_CAPTION, "MwpSearchFile()"},
    {IDS_SEARCH_OPEN_BASE, "Unable to open base file"},
    {IDS_SEARCH_OPEN_OUTPUT, "Unable to open search output file"},
    {IDS_SEARCH_READ, "fread() failed on base file"},
    {IDS_SEARCH_WRITE, "fwrite() failed on search file - disk may be full"},
    {IDS_SEARCH_CLOSE, "fclose() failed"},
    {IDS_SEARCH_NO_MATCH, "No titles match the search keys."},

    // Description lists
    {IDS_INITDESC_CAPTION, "InitDescLists()"},
    {IDS_ID_ALLOC, "GlobalAlloc() failed"},
    {IDS_ID_LOADSTRING, "LoadString() failed"},
    {IDS_ID_READ, "_lread() failed on configuration file"},
    {IDS_ID_CLOSE, "_lclose() failed on configuration file"},
    {IDS_ID_LOCK, "GlobalLock() failed"},

    // Subjects: default descriptions
    {IDS_SUBJECTS_FIRST, "Action         "},
    {IDS_SUBJECTS_FIRST + 1, "Adult          "},
    {IDS_SUBJECTS_FIRST + 2, "Animated       "},
    {IDS_SUBJECTS_FIRST + 3, "Biographical   "},
    {IDS_SUBJECTS_FIRST + 4, "Caper          "},
    {IDS_SUBJECTS_FIRST + 5, "Contemporary   "},
    {IDS_SUBJECTS_FIRST + 6, "Courtroom      "},
    {IDS_SUBJECTS_FIRST + 7, "Crime          "},
    {IDS_SUBJECTS_FIRST + 8, "Dance          "},
    {IDS_SUBJECTS_FIRST + 9, "Detective      "},
    {IDS_SUBJECTS_FIRST + 10, "Disaster       "},
    {IDS_SUBJECTS_FIRST + 11, "Family         "},
    {IDS_SUBJECTS_FIRST + 12, "Futuristic     "},
    {IDS_SUBJECTS_FIRST + 13, "Gangster       "},
    {IDS_SUBJECTS_FIRST + 14, "Historical     "},
    {IDS_SUBJECTS_FIRST + 15, "Horror         "},
    {IDS_SUBJECTS_FIRST + 16, "International  "},
    {IDS_SUBJECTS_FIRST + 17, "Journalism     "},
    {IDS_SUBJECTS_FIRST + 18, "Military       "},
    {IDS_SUBJECTS_FIRST + 19, "Medical        "},
    {IDS_SUBJECTS_FIRST + 20, "Murder         "},
    {IDS_SUBJECTS_FIRST + 21, "Musical        "},
    {IDS_SUBJECTS_FIRST + 22, "Period         "},
    {IDS_SUBJECTS_FIRST + 23, "Police         "},
    {IDS_SUBJECTS_FIRST + 24, "Political      "},
    {IDS_SUBJECTS_FIRST + 25, "Prison         "},
    {IDS_SUBJECTS_FIRST + 26, "Psychological  "},
    {IDS_SUBJECTS_FIRST + 27, "Religious      "},
    {IDS_SUBJECTS_FIRST + 28, "Rock           "},
    {IDS_SUBJECTS_FIRST + 29, "Romantic       "},
    {IDS_SUBJECTS_FIRST + 30, "Science        "},
    {IDS_SUBJECTS_FIRST + 31, "Science-Fiction"},
    {IDS_SUBJECTS_FIRST + 32, "Sex            "},
    {IDS_SUBJECTS_FIRST + 33, "Social         "},
    {IDS_SUBJECTS_FIRST + 34, "Sports         "},
    {IDS_SUBJECTS_FIRST + 35, "Supernatural   "},
    {IDS_SUBJECTS_FIRST + 36, "Suspense       "},
    {IDS_SUBJECTS_FIRST + 37, "Terror         "},
    {IDS_SUBJECTS_FIRST + 38, "War            "},
    {IDS_SUBJECTS_FIRST + 39, "Western        "},
    {IDS_SUBJECTS_FIRST + 40, "Youth          "},
    {IDS_SUBJECTS_FIRST + 41, "Miscellaneous  "},

    // Code without a value
    {IDS_NONE, "[none]         "},

    // Subjects: list header
    {IDS_SUBJECTS_HEADER, "Subjects"},

    // Forms: default descriptions
    {IDS_FORMS_FIRST, "Adventure      "},
    {IDS_FORMS_FIRST + 1, "Classic        "},
    {IDS_FORMS_FIRST + 2, "Comedy         "},
    {IDS_FORMS_FIRST + 3, "Comedy-drama   "},
    {IDS_FORMS_FIRST + 4, "Compilation    "},
    {IDS_FORMS_FIRST + 5, "Concert        "},
    {IDS_FORMS_FIRST + 6, "Documentary    "},
    {IDS_FORMS_FIRST + 7, "Docu-drama     "},
    {IDS_FORMS_FIRST + 8, "Drama          "},
    {IDS_FORMS_FIRST + 9, "Epic           "},
    {IDS_FORMS_FIRST + 10, "Fantasy        "},
    {IDS_FORMS_FIRST + 11, "Farce          "},
    {IDS_FORMS_FIRST + 12, "Intrigue       "},
    {IDS_FORMS_FIRST + 13, "Melodrama      "},
    {IDS_FORMS_FIRST + 14, "Mystery        "},
    {IDS_FORMS_FIRST + 15, "One-man-show   "},
    {IDS_FORMS_FIRST + 16, "Opera          "},
    {IDS_FORMS_FIRST + 17, "Revue          "},
    {IDS_FORMS_FIRST + 18, "Romance        "},
    {IDS_FORMS_FIRST + 19, "Satire         "},
    {IDS_FORMS_FIRST + 20, "Spoof          "},
    {IDS_FORMS_FIRST + 21, "Story          "},
    {IDS_FORMS_FIRST + 22, "Thriller       "},
    {IDS_FORMS_FIRST + 23, "Variety        "},

    // Forms: list header
    {IDS_FORMS_HEADER, "Forms"},

    // Ratings: default descriptions
    {IDS_RATINGS_FIRST, "**** Excellent "},
    {IDS_RATINGS_FIRST + 1, "***+ Very Good "},
    {IDS_RATINGS_FIRST + 2, "*** Good       "},
    {IDS_RATINGS_FIRST + 3, "**+ Pretty Good"},
    {IDS_RATINGS_FIRST + 4, "** Fair        "},
    {IDS_RATINGS_FIRST + 5, "*+ Poor        "},
    {IDS_RATINGS_FIRST + 6, "* Bad          "},
    {IDS_RATINGS_FIRST + 7, "+ Abysmal      "},

    // Ratings: list header
    {IDS_RATINGS_HEADER, "Ratings"},

    // MPAA Codes: default descriptions
    {IDS_MPAA_FIRST, "MPAA G Rated   "},
    {IDS_MPAA_FIRST + 1, "MPAA PG Rated  "},
    {IDS_MPAA_FIRST + 2, "MPAA PG13 Rated"},
    {IDS_MPAA_FIRST + 3, "MPAA R Rated   "},
    {IDS_MPAA_FIRST + 4, "MPAA X Rated   "},
    {IDS_MPAA_FIRST + 5, "MPAA Not Rated "},
    {IDS_MPAA_FIRST + 6, "MPAA NC17 Rated"},
    {IDS_MPAA_FIRST + 7, "[not assigned] "},

    // MPAA Codes: list header
    {IDS_MPAA_HEADER, "MPAA Codes"},

    // Color Types: default descriptions
    {IDS_COLORS_FIRST, "Color          "},
    {IDS_COLORS_FIRST + 1, "Black and White"},
    {IDS_COLORS_FIRST + 2, "Colorized B+W  "},
    {IDS_COLORS_FIRST + 3, "Color/B+W Mix  "},

    // Color Types: list header
    {IDS_COLORS_HEADER, "Color Types"},

    // Sound Types: default descriptions
    {IDS_SOUNDS_FIRST, "Mono Sound     "},
    {IDS_SOUNDS_FIRST + 1, "Stereo Sound   "},
    {IDS_SOUNDS_FIRST + 2, "Hi-Fi Sound    "},
    {IDS_SOUNDS_FIRST + 3, "Digital Sound  "},
    {IDS_SOUNDS_FIRST + 4, "Magnetic Sound "},
    {IDS_SOUNDS_FIRST + 5, "Optical Sound  "},
    {IDS_SOUNDS_FIRST + 6, "Silent Sound   "},
    {IDS_SOUNDS_FIRST + 7, "Dubbed Sound   "},

    // Sound Types: list header
    {IDS_SOUNDS_HEADER, "Sound Types"},

    // Formats: default descriptions
    {IDS_FORMATS_FIRST, "VHS Video      "},
    {IDS_FORMATS_FIRST + 1, "Beta Video     "},
    {IDS_FORMATS_FIRST + 2, "S-VHS Video    "},
    {IDS_FORMATS_FIRST + 3, "8mm Video      "},
    {IDS_FORMATS_FIRST + 4, "Betacam Video  "},
    {IDS_FORMATS_FIRST + 5, "M II Video     "},
    {IDS_FORMATS_FIRST + 6, "3/4 inch Video "},
    {IDS_FORMATS_FIRST + 7, "1 inch Video   "},
    {IDS_FORMATS_FIRST + 8, "2 inch Quad    "},
    {IDS_FORMATS_FIRST + 9, "8mm Film       "},
    {IDS_FORMATS_FIRST + 10, "16mm Film      "},
    {IDS_FORMATS_FIRST + 11, "35mm Film      "},
    {IDS_FORMATS_FIRST + 12, "70mm Film      "},
    {IDS_FORMATS_FIRST + 13, "Other Format   "},

    // Formats: list header
    {IDS_FORMATS_HEADER, "Formats"},

    // Length
    {IDS_LENGTH_CAPTION, "LengthDlg()"},
    {IDS_LENGTH_NO_MEMORY, "LocalAlloc() failed"},
    {IDS_LENGTH_TOO_LONG, "A length has at most three digits (999 minutes)."},

    // Printer driver setup
    {IDS_PRSETUPCALL_CAPTION, "PrSetupCallDriver()"},
    {IDS_PRSETUP_FAILED, "Error in setting up printer"},

    // Print File box
    {IDS_PRINTFILE_CAPTION, "PrintFileDlg()"},
    {IDS_PRINTFILE_NO_DC, "GetPrinterDC() failed"},

    // Report job
    {IDS_PRINTJOB_CAPTION, "MwpPrintFile()"},
    {IDS_PRINTJOB_NO_START, "Unable to start Print Job"},
    {IDS_PRINTJOB_NO_ABORTBOX, "NULL Abort window handle"},

    // Print Labels box
    {IDS_LABELBOX_CAPTION, "PrintLabelsDlg()"},
    {IDS_LABELBOX_NO_DC, "GetPrinterDC() failed"},
    {IDS_LABELBOX_BAD_FIRST,
     "Start at label must be a label of the sheet, from 1 to the labels it holds."},

    // Label job
    {IDS_LABELJOB_CAPTION, "MwpPrintFile()"},
    {IDS_LABELJOB_NO_DC, "GetPrinterDC() failed"},
    {IDS_LABELJOB_NO_START, "Unable to start Print Job"},
    {IDS_LABELJOB_NO_ABORTBOX, "NULL Abort window handle"},

    // File names
    {IDS_DEMO_FILE, "lumidemo.dat"},
    {IDS_DATA_FILE, "lumidata.dat"},
    {IDS_SEARCH_FILE, "lumisrch.dat"},
    {IDS_SORT_FILE, "lumisort.dat"},
    // The menu bar's reason why the commands that change the catalog are
    // grayed.
    {IDS_VIEW_ONLY, "View only: open in another Lumitape window"},

    // Printer setup box
    {IDS_PRSETUP_CAPTION, "PrSetupDlg()"},
    {IDS_PRSETUP_NO_DRIVER, "Cannot access specified driver"},

    // Case translation and conversion streams
    {IDS_TC_CAPTION, "TranslateCaseDlg()"},
    {IDS_TC_OPEN_BASE, "Cannot open base file"},
    {IDS_TC_INPUT_BUFFER, "Cannot set up input buffer"},
    {IDS_TC_OPEN_NEW, "Cannot open new file"},
    {IDS_TC_OUTPUT_BUFFER, "Cannot set up output buffer"},
    {IDS_TC_READ, "fread() error"},
    {IDS_TC_WRITE, "fwrite() error"},
    {IDS_TC_CLOSE_ALL, "fcloseall() error"},
    {IDS_TC_CLOSE, "fclose() error"},

    // Direct printing to a port
    {IDS_DIRECTJOB_CAPTION, "MwpPrintFileDirect()"},
    {IDS_DIRECTJOB_NO_HANDLE, "Cannot open printer handle"},
    {IDS_DIRECTJOB_NO_STREAM, "Cannot open printer stream"},

    // Old file to convert
    {IDS_CNV_OLDFILE_CAPTION, "FileConvertOldFileDlg"},
    {IDS_CNV_OLDFILE_MEMORY, "Insufficient memory"},
    {IDS_CNV_OLDFILE_NO_NAME, "No filename specified"},

    // New (converted) file
    {IDS_CNV_NEWFILE_CAPTION, "FileConvertNewFileDlg()"},
    {IDS_CNV_NEWFILE_MEMORY, "Insufficient memory"},

    // File conversion
    {IDS_CNV_COMMAND_CAPTION, "MwpFileConvert()"},

    // Print job names
    {IDS_REPORTJOB_NAME, "Lumitape Report"},
    {IDS_LABELJOB_NAME, "Lumitape Labels"},
    // The caption of the PDF file printer's own reports.
    {IDS_PDF_CAPTION, "PDF file"},

    // Customize Descriptions
    {IDS_CUST_CAPTION, "CustomizeDescsDlg()"},

    // CSV import: the problems of a row, each after its line and column
    {IDS_CSV_IMPORT_CAPTION, "ImportCsv()"},
    {IDS_CSV_TOO_LONG, "longer than the field holds"},
    {IDS_CSV_BAD_YEAR, "not a year or a date"},
    {IDS_CSV_BAD_NUMBER, "not a number that fits the field"},
    {IDS_CSV_UNKNOWN_DESCRIPTION, "not a description of its list"},
    {IDS_CSV_NOT_1252, "a letter that Windows-1252 cannot hold"},
    {IDS_CSV_NOT_UTF8, "not UTF-8 text"},
    {IDS_CSV_OPEN_QUOTE, "a quoted field is never closed"},
    {IDS_CSV_EXTRA_FIELDS, "more fields than the first line names"},
    {IDS_CSV_BAD_DATE, "not a date (YYYY-MM-DD)"},
    {IDS_CSV_IGNORED_COLUMN, "(not imported)"},
    {IDS_CSV_PROBLEM_IN_COLUMN, "Line %ld, %s: %s"},
    {IDS_CSV_PROBLEM_IN_LINE, "Line %ld: %s"},
    {IDS_CSV_SUMMARY, "%ld rows: %ld to add, %ld refused."},
    {IDS_CSV_ALREADY_THERE, "Line %ld: already on cassette %s, index %s"},
    {IDS_CSV_SUMMARY_ONE_ROW, "%ld row: %ld to add, %ld refused."},

    // CSV export
    {IDS_CSV_EXPORT_CAPTION, "ExportCsv()"},

    // CSV import: a field that holds a control character
    {IDS_CSV_CONTROL, "a Tab or another control character"},
    {IDS_CSV_CUT, "cut to fit"},
    {IDS_CSV_NO_ROOM, "no comment line left for it"},
    {IDS_CSV_CUT_TITLES, " %ld titles cut to 40 letters."},
    {IDS_CSV_READ_1252, "Read as Windows-1252: the file is not UTF-8 text."},
    {IDS_CSV_NO_TITLE_COLUMN, "No column goes to Title: choose one for it."},
    {IDS_CSV_CUT_TITLE, " %ld title cut to 40 letters."},

    // Duplicate titles: printf texts with the title, year, cassette and
    // index of the title already there, or a count
    {IDS_DUP_CAPTION, "CheckDuplicate()"},
    {IDS_DUP_IN_CATALOG,
     "\"%s\" (%s) is already in the catalog,\non cassette %s, index %s.\nAdd it anyway?"},
    {IDS_DUP_PENDING, "\"%s\" (%s) is already pending,\non cassette %s, index %s.\nAdd it anyway?"},
    {IDS_DUP_ROWS, "%ld rows repeat titles already in the catalog or pending.\nAdd them anyway?"},
    {IDS_DUP_NONE, "No titles share a title and year."},
    {IDS_DUP_READ, "Could not read the catalog"},
    {IDS_DUP_WRITE, "Could not write the file of duplicate titles"},
    {IDS_DUP_ROW, "%ld row repeats a title already in the catalog or pending.\nAdd it anyway?"},
    // The same, for a title there with no cassette number
    {IDS_DUP_IN_CATALOG_NO_CASSETTE,
     "\"%s\" (%s) is already in the catalog,\nwith no cassette number.\nAdd it anyway?"},
    {IDS_DUP_PENDING_NO_CASSETTE,
     "\"%s\" (%s) is already pending,\nwith no cassette number.\nAdd it anyway?"},
    {IDS_DUP_LINE_NO_CASSETTE, "Line %ld: already there, with no cassette number"},

    // Pending edits kept beside the catalog and found again at the next
    // start: the caption, the date they were made (a printf text), and the
    // parts of the question
    {IDS_JNL_QUESTION, "Review them? Yes: they are pending again. No: they are discarded."},
    {IDS_JNL_CAPTION, "Pending Edits"},
    {IDS_JNL_MADE, "They were made %s."},
    {IDS_JNL_REPLACED,
     "The catalog was replaced since: an update applies them to it as it is now."},
    {IDS_JNL_TORN, "The last edit was cut short, perhaps by a power cut, and is dropped."},
    {IDS_JNL_QUESTION_ONE, "Review it? Yes: it is pending again. No: it is discarded."},
    {IDS_JNL_MADE_ONE, "It was made %s."},
    {IDS_JNL_REPLACED_ONE,
     "The catalog was replaced since: an update applies it to the new catalog."},

    // Loans of cassettes
    {IDS_LOAN_CAPTION, "Loans"},
    {IDS_LOAN_NO_CASSETTE, "This title has no cassette number: only a cassette can be lent."},
    {IDS_LOAN_NONE, "No cassette is on loan."},
    {IDS_LOAN_BAD_NAME,
     "Type the borrower's name: at most 40 characters, no tab or control character."},
    {IDS_LOAN_BAD_DATE, "Type the date lent as YYYY-MM-DD."},
    {IDS_LOAN_BAD_DUE,
     "Type the date due as YYYY-MM-DD, on or after the date lent, or leave it empty."},
    {IDS_LOAN_NOT_LENT, "This title's cassette is not on loan."},
    {IDS_LOAN_ALREADY, "This title's cassette is on loan already."},
    {IDS_LOAN_LOCKED, "The loans file cannot be read, so no loan is changed until it is mended."},
    {IDS_LOAN_NO_SELECTION, "Select the title whose cassette is lent or returned first."},
    {IDS_LOAN_UNNUMBERED, "No cassette number: cannot be lent"},
    {IDS_LOAN_UNTITLED, "No title is on this cassette, only its loan: Return it to end the loan."},

    // Statistics
    {IDS_STATS_CAPTION, "Statistics()"},
    {IDS_PNG_CAPTION, "SavePng()"},

    // Start-up: the catalog or folder named on the command line, and the
    // data folder the desktop entry starts in (formats with the name, and
    // the system's reason).
    {IDS_NAMED_NOT_VALID, "%s is not a valid Lumitape data file."},
    {IDS_NAMED_CREATE, "%s does not exist.\nMake it a new empty catalog?"},
    {IDS_NO_DATA_FOLDER, "Could not make the data folder %s:\n%s."},
    {IDS_NO_DEMO_COPY, "Could not copy the demonstration catalog to %s:\n%s."},
    {IDS_NO_WORK_FOLDER, "Could not work in the folder %s:\n%s."},

    // File records: a catalog's name that is a folder's (a format with it).
    {IDS_FR_FOLDER, "%s is a folder, not a Lumitape data file."},

    // Add/Change/Delete: an addition the catalog has no room for (a format
    // with the catalog's name and its records with the pending changes).
    {IDS_ACD_CATALOG_FULL,
     "With the pending changes, %s holds %lld records: a catalog holds at most 32767.\nThis title "
     "cannot be added: cancel, then delete some titles or withdraw additions with Review."},

    // Opening a catalog another window holds: a question with its name.
    {IDS_HELD_ELSEWHERE,
     "%s is open in another Lumitape window, which may change it.\nOpen it here for viewing "
     "only? Nothing can be added, changed or saved while it is open there."},
    // A catalog shown for viewing only, once the other window let it go.
    {IDS_LET_GO,
     "%s is no longer open in another Lumitape window.\nEdit it here? Titles can then be "
     "added, changed and saved in this window."},

    // Update: what keeps the catalog whole when a step of putting the new
    // file in place fails, or when the result would be too large. Formats
    // with the file name and the system's reason (or the record count),
    // shown in plain message boxes with larger buffers.
    {IDS_UPD_FINISH_NEW,
     "Could not finish the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {IDS_UPD_KEEP_BACKUP,
     "Could not keep the previous catalog as %s:\n%s.\nThe catalog is unchanged; the transactions "
     "are still pending."},
    {IDS_UPD_REPLACE,
     "Could not put the new catalog in place as %s:\n%s.\nThe catalog is unchanged; the "
     "transactions are still pending."},
    {IDS_UPD_INVALID_OLD,
     "%s is not a valid Lumitape data file and is left as it is.\nThe transactions are still "
     "pending."},
    {IDS_UPD_NOT_CONFIRMED,
     "The catalog %s has been updated, but the system could not confirm that it is safely on "
     "disk:\n%s."},
    {IDS_UPD_UNREADABLE_OLD,
     "Could not read the catalog %s:\n%s.\nIt is left as it is; the transactions are still "
     "pending."},
    {IDS_UPD_TOO_MANY,
     "%s would hold %lld records, more than the 32767 a catalog can hold.\nNothing was written; "
     "the transactions are still pending. Withdraw additions with Review or delete some titles, "
     "then update again."},

    // Update: a catalog another program has rewritten meanwhile.
    {IDS_UPD_CHANGED,
     "%s has been changed on disk since it was opened here, perhaps by another program.\nNothing "
     "was written; the transactions are still pending. Save As writes them, with the catalog as "
     "it is now, to a file of another name."},
    // Update: a Save As target that another window has open.
    {IDS_UPD_TARGET_HELD,
     "%s is open in another Lumitape window.\nNothing was written; the transactions are still "
     "pending. Save As to another name, or close the catalog there first."},
    // Update: the new catalog cannot be made or written.
    {IDS_UPD_CREATE_FAILED,
     "Could not create the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {IDS_UPD_WRITE_FAILED,
     "Could not write the new catalog %s:\n%s.\nThe catalog is unchanged; the transactions are "
     "still pending."},
    {IDS_UPD_FOLDER,
     "%s is a folder, not a Lumitape data file.\nNothing was written; the transactions are still "
     "pending."},

    // Pending edits: the journal could not be written or read.
    {IDS_JNL_WRITE,
     "The edit is pending, but could not be kept in %s:\n%s.\nIt is lost if the program ends "
     "before the next update."},
    {IDS_JNL_UNREADABLE,
     "%s holds pending edits that cannot be read:\n%s.\nThe next edit writes it anew."},
    {IDS_JNL_FOUND, "%s holds %lld pending edits that were never applied to the catalog."},
    {IDS_JNL_FOUND_ONE, "%s holds 1 pending edit that was never applied to the catalog."},

    // Loans of cassettes.
    {IDS_LOAN_WRITE, "The loans could not be written to %s:\n%s."},
    {IDS_LOAN_UNREADABLE,
     "%s cannot be read as loans:\n%s.\nNo loan is changed until it is mended."},
    {IDS_LOAN_VIEW_READ, "The catalog %s could not be read for the loans:\n%s."},
    {IDS_LOAN_VIEW_WRITE, "The titles on loan could not be written to %s:\n%s."},

    // File boxes: a name that is a folder's (a format with the name).
    {IDS_FOLDER_NOT_FILE, "%s is a folder, not a file."},
    // Any name the program is given: a fully qualified path of more than
    // 127 characters (a format with the path).
    {IDS_PATH_TOO_LONG, "The path %s is too long: a path can have at most 127 characters."},

    // Direct printing: a port that cannot be opened or refused the text.
    {IDS_DIRECTJOB_OPEN_FAILED, "Cannot open printer handle %s:\n%s.\nNothing was printed."},
    {IDS_DIRECTJOB_WRITE_FAILED,
     "Could not write to the printer port %s:\n%s.\nThe printout is incomplete."},
    // The PDF file printer: the file cannot be written.
    {IDS_PDF_WRITE_FAILED, "Could not write the PDF file %s:\n%s.\nNothing was printed."},

    // Case translation: what keeps the catalog whole when a step of putting
    // the new file in place fails (formats with the file and the reason).
    {IDS_TC_FINISH_NEW, "Could not finish the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_KEEP_BACKUP,
     "Could not keep the previous catalog as %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_REPLACE,
     "Could not put the new catalog in place as %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_NOT_CONFIRMED,
     "The case of the catalog %s has been translated, but the system could not confirm that it is "
     "safely on disk:\n%s."},

    {IDS_TC_CHANGED,
     "%s has been changed on disk since it was opened here, perhaps by another program.\nNothing "
     "was written. Open the catalog again, then translate the case."},
    // Case translation: the catalog cannot be read, or the new file made.
    {IDS_TC_OPEN_FAILED, "Could not open the catalog %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_CREATE_FAILED, "Could not create the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_READ_FAILED, "Could not read the catalog %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_WRITE_FAILED, "Could not write the new catalog %s:\n%s.\nThe catalog is unchanged."},
    {IDS_TC_INVALID,
     "%s is not a valid Lumitape data file: it ends in part of a record.\nThe catalog is "
     "unchanged."},

    // Conversion of an old catalog: formats with the file name (and the
    // system's reason), shown in plain message boxes.
    {IDS_CNV_SAME_FILE, "%s is the file being converted.\nThe converted file needs another name."},
    {IDS_CNV_TOO_MANY,
     "%s holds %lld records, more than the 32767 a catalog can hold.\nNothing was converted. Split "
     "it into parts of at most 32767 records, each under the same name in a folder of its own, and "
     "convert each part."},
    {IDS_CNV_REPLACE,
     "Could not put the converted file in place as %s:\n%s.\nThat file is unchanged."},
    {IDS_CNV_NOT_CONFIRMED,
     "The converted file %s is complete, but the system could not confirm that it is safely on "
     "disk:\n%s."},
    {IDS_CNV_OPEN_CATALOG,
     "%s is the catalog that is open.\nThe converted file needs another name."},
    {IDS_CNV_SAVEAS_TARGET,
     "%s is where the catalog is being saved.\nThe converted file needs another name."},
    {IDS_CNV_TARGET_HELD,
     "%s is open in another Lumitape window.\nThe converted file needs another name."},

    // CSV files: formats with the file and the reason (or a count).
    {IDS_CSV_READ_FAILED, "Could not read %s:\n%s.\nNothing was imported."},
    {IDS_CSV_NO_TITLE,
     "%s has no Title column.\nIts first line must name the columns, as an export writes them. "
     "Nothing was imported."},
    {IDS_CSV_EXPORT_FAILED, "Could not write %s:\n%s.\nNothing was exported."},
    {IDS_CSV_EXPORT_SOURCE,
     "Could not read the displayed titles in %s:\n%s.\nNothing was exported."},
    {IDS_CSV_EXPORTED, "%s now holds the %lld displayed titles."},
    {IDS_CSV_TOO_MANY,
     "With the pending changes and these rows, %s would hold %lld records: a catalog holds at most "
     "32767.\nNothing was imported."},
    {IDS_CSV_OPEN_CATALOG, "%s is the catalog that is open.\nThe CSV file needs another name."},
    {IDS_CSV_CHOICES_NOT_KEPT,
     "The import's columns and values could not be kept in %s for the next import:\n%s.\nThe "
     "rows were queued."},
    {IDS_CSV_EMPTY,
     "%s holds no line.\nIts first line must name the columns. Nothing was imported."},
    {IDS_CSV_NOT_TELLICO,
     "%s is no Tellico collection file (a zip archive holding the collection as tellico.xml), "
     "or the archive is damaged.\nNothing was imported."},
    {IDS_CSV_TELLICO_XML,
     "The collection in %s is damaged: its XML is not readable from line %lld on.\nNothing was "
     "imported."},
    {IDS_CSV_NO_VIDEOS,
     "%s holds no video collection.\nOnly the entries of a Tellico video collection can be "
     "imported. Nothing was imported."},
    {IDS_CSV_TELLICO_TOO_LARGE,
     "The collection in %s unpacks to more than %lld MB, more than the import reads.\nNothing "
     "was imported."},

    // Customize Descriptions: a set file that cannot be written or deleted
    // (formats with the file and the reason).
    {IDS_CUST_WRITE_FAILED,
     "Could not write the description set %s:\n%s.\nNothing was saved; the changes are still in "
     "the box."},
    {IDS_CUST_DELETE_FAILED,
     "Could not delete the description set %s:\n%s.\nIts descriptions stay in use."},
    // Description lists: a set file that cannot be read whole.
    {IDS_ID_READ_FAILED, "Could not read the description set %s:\n%s."},
    {IDS_ID_SHORT,
     "The description set %s is shorter than its list.\nDelete or rename it to use the original "
     "descriptions."},
    {IDS_ID_CLOSE_FAILED, "Could not close the description set %s:\n%s."},

    // Statistics: the titles counted, the picture saved (formats with the
    // file and the reason).
    {IDS_STATS_READ_FAILED, "Could not read the titles in %s:\n%s.\nNo statistics are shown."},
    {IDS_STATS_PNG_FAILED, "Could not write %s:\n%s.\nNothing was saved."},
    {IDS_STATS_PNG_SAVED, "The statistics are saved as %s."},
    {IDS_PNG_OPEN_CATALOG, "%s is the catalog that is open.\nThe picture needs another name."},
    {IDS_STATS_FRACTION, "%s ends in part of a record.\nIts complete titles are counted."},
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
    {IDS_NAMED_NOT_VALID, FormatArguments::File},           // start: the named catalog is not valid
    {IDS_NAMED_CREATE, FormatArguments::File},              // start: make the named catalog?
    {IDS_NO_DATA_FOLDER, FormatArguments::FileAndReason},   // start: make the data folder
    {IDS_NO_DEMO_COPY, FormatArguments::FileAndReason},     // start: copy the demonstration catalog
    {IDS_NO_WORK_FOLDER, FormatArguments::FileAndReason},   // start: enter the folder
    {IDS_FR_FOLDER, FormatArguments::File},                 // file records: a folder
    {IDS_ACD_CATALOG_FULL, FormatArguments::FileAndCount},  // Add: the catalog has no room
    {IDS_HELD_ELSEWHERE, FormatArguments::File},            // open: held by another window
    {IDS_LET_GO, FormatArguments::File},                    // view only: the other window let go
    {IDS_UPD_FINISH_NEW, FormatArguments::FileAndReason},   // update: finish the new catalog
    {IDS_UPD_KEEP_BACKUP, FormatArguments::FileAndReason},  // update: keep the backup
    {IDS_UPD_REPLACE, FormatArguments::FileAndReason},      // update: replace the catalog
    {IDS_UPD_INVALID_OLD, FormatArguments::File},           // update: not a valid catalog
    {IDS_UPD_NOT_CONFIRMED, FormatArguments::FileAndReason},   // update: not confirmed on disk
    {IDS_UPD_UNREADABLE_OLD, FormatArguments::FileAndReason},  // update: catalog unreadable
    {IDS_UPD_TOO_MANY, FormatArguments::FileAndCount},         // update: too many records
    {IDS_UPD_CHANGED, FormatArguments::File},                  // update: changed on disk
    {IDS_UPD_TARGET_HELD, FormatArguments::File},              // update: target open elsewhere
    {IDS_UPD_CREATE_FAILED, FormatArguments::FileAndReason},   // update: create the new catalog
    {IDS_UPD_WRITE_FAILED, FormatArguments::FileAndReason},    // update: write the new catalog
    {IDS_UPD_FOLDER, FormatArguments::File},                   // update: the catalog is a folder
    {IDS_JNL_WRITE, FormatArguments::FileAndReason},           // pending edits: keep them on disk
    {IDS_JNL_UNREADABLE, FormatArguments::FileAndReason},      // pending edits: read them back
    {IDS_JNL_FOUND, FormatArguments::FileAndCount},            // pending edits: found again
    {IDS_JNL_FOUND_ONE, FormatArguments::File},                // the same for one edit
    {IDS_LOAN_WRITE, FormatArguments::FileAndReason},          // loans: write the file
    {IDS_LOAN_UNREADABLE, FormatArguments::FileAndReason},     // loans: read the file
    {IDS_LOAN_VIEW_READ, FormatArguments::FileAndReason},      // loans view: read the catalog
    {IDS_LOAN_VIEW_WRITE, FormatArguments::FileAndReason},     // loans view: write the result
    {IDS_FOLDER_NOT_FILE, FormatArguments::File},              // file boxes: a folder's name
    {IDS_PATH_TOO_LONG, FormatArguments::File},                // any name: the path is too long
    {IDS_DIRECTJOB_OPEN_FAILED, FormatArguments::FileAndReason},  // direct printing: open the port
    {IDS_DIRECTJOB_WRITE_FAILED,
     FormatArguments::FileAndReason},                        // direct printing: write to the port
    {IDS_PDF_WRITE_FAILED, FormatArguments::FileAndReason},  // PDF file printer: write the file
    {IDS_TC_FINISH_NEW,
     FormatArguments::FileAndReason},  // case translation: finish the new catalog
    {IDS_TC_KEEP_BACKUP, FormatArguments::FileAndReason},  // case translation: keep the backup
    {IDS_TC_REPLACE, FormatArguments::FileAndReason},      // case translation: replace the catalog
    {IDS_TC_NOT_CONFIRMED,
     FormatArguments::FileAndReason},         // case translation: not confirmed on disk
    {IDS_TC_CHANGED, FormatArguments::File},  // case translation: changed on disk
    {IDS_TC_OPEN_FAILED, FormatArguments::FileAndReason},  // case translation: open the catalog
    {IDS_TC_CREATE_FAILED,
     FormatArguments::FileAndReason},                       // case translation: create the new file
    {IDS_TC_READ_FAILED, FormatArguments::FileAndReason},   // case translation: read the catalog
    {IDS_TC_WRITE_FAILED, FormatArguments::FileAndReason},  // case translation: write the new file
    {IDS_TC_INVALID, FormatArguments::File},                // case translation: part of a record
    {IDS_CNV_SAME_FILE, FormatArguments::File},             // conversion: the file being converted
    {IDS_CNV_TOO_MANY, FormatArguments::FileAndCount},      // conversion: too many records
    {IDS_CNV_REPLACE, FormatArguments::FileAndReason},      // conversion: put in place
    {IDS_CNV_NOT_CONFIRMED, FormatArguments::FileAndReason},  // conversion: not confirmed on disk
    {IDS_CNV_OPEN_CATALOG, FormatArguments::File},            // conversion: the open catalog
    {IDS_CNV_SAVEAS_TARGET, FormatArguments::File},           // conversion: the Save As target
    {IDS_CNV_TARGET_HELD, FormatArguments::File},             // conversion: open in another window
    {IDS_CSV_READ_FAILED, FormatArguments::FileAndReason},    // CSV import: file unreadable
    {IDS_CSV_NO_TITLE, FormatArguments::File},                // CSV import: no Title column
    {IDS_CSV_EXPORT_FAILED, FormatArguments::FileAndReason},  // CSV export: cannot write
    {IDS_CSV_EXPORT_SOURCE, FormatArguments::FileAndReason},  // CSV export: cannot read the view
    {IDS_CSV_EXPORTED, FormatArguments::FileAndCount},        // CSV export: done
    {IDS_CSV_TOO_MANY, FormatArguments::FileAndCount},        // CSV import: too many records
    {IDS_CSV_OPEN_CATALOG, FormatArguments::File},            // CSV export: the open catalog
    {IDS_CSV_CHOICES_NOT_KEPT, FormatArguments::FileAndReason},  // CSV import: the choices not kept
    {IDS_CSV_EMPTY, FormatArguments::File},                      // CSV import: no line at all
    {IDS_CSV_NOT_TELLICO, FormatArguments::File},                // Tellico import: no archive
    {IDS_CSV_TELLICO_XML, FormatArguments::FileAndCount},        // Tellico import: bad XML
    {IDS_CSV_NO_VIDEOS, FormatArguments::File},                  // Tellico import: no videos
    {IDS_CSV_TELLICO_TOO_LARGE, FormatArguments::FileAndCount},  // Tellico import: too large
    {IDS_CUST_WRITE_FAILED, FormatArguments::FileAndReason},     // Customize: write the set
    {IDS_CUST_DELETE_FAILED, FormatArguments::FileAndReason},    // Customize: delete the set
    {IDS_ID_READ_FAILED, FormatArguments::FileAndReason},        // description lists: read a set
    {IDS_ID_SHORT, FormatArguments::File},                    // description lists: a set too short
    {IDS_ID_CLOSE_FAILED, FormatArguments::FileAndReason},    // description lists: close a set
    {IDS_STATS_READ_FAILED, FormatArguments::FileAndReason},  // statistics: read the titles
    {IDS_STATS_PNG_FAILED, FormatArguments::FileAndReason},   // statistics: write the picture
    {IDS_STATS_PNG_SAVED, FormatArguments::File},             // statistics: the picture saved
    {IDS_PNG_OPEN_CATALOG, FormatArguments::File},            // statistics: the open catalog
    {IDS_STATS_FRACTION, FormatArguments::File},              // statistics: part of a record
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
