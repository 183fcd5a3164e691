#pragma once

// The ids of the string table (strings.cpp), one name each, in the table's
// groups: each group starts with its caption, the name of the routine that
// reports; the ids after it are that routine's messages. From
// kFirstFormatId (1000) on, the texts are printf formats that name a file.
enum : int {
    // Stand-in for an id without text
    IDS_NO_TEXT = 0,

    // Main window
    IDS_MAIN_CAPTION = 1,  // "MainWndProc()"
    IDS_NO_MEMORY = 2,
    IDS_NO_TIMER = 3,  // the clock's timer could not be had
    IDS_BAD_DATA_FILE = 4,
    IDS_BAD_DEMO_FILE = 5,
    IDS_BAD_FORMAT = 6,
    IDS_DIALOG_FAILED = 7,  // "DialogBox() failed"
    IDS_NO_SELECTION = 8,
    IDS_BAD_EDIT_CODE = 9,
    IDS_NOT_IMPLEMENTED = 10,
    IDS_NO_SEARCH_FILE = 11,
    IDS_SORT_ERROR = 12,
    IDS_NO_DESCLISTS = 13,
    IDS_PENDING_AT_EXIT = 14,

    // File records
    IDS_FILERECORDS_CAPTION = 16,
    IDS_FR_OPEN = 17,
    IDS_FR_FRACTIONAL = 18,
    IDS_FR_CLOSE = 19,
    IDS_FR_TOO_LARGE = 20,

    // Record window refill
    IDS_REFILL_CAPTION = 24,
    IDS_RB_OFFSET = 25,
    IDS_RB_OPEN = 26,
    IDS_RB_SEEK = 27,
    IDS_RB_CLOSE = 28,

    // Add/Change/Delete
    IDS_ACD_CAPTION = 32,
    IDS_ACD_BAD_CODE = 33,
    IDS_ACD_NO_MEMORY = 34,

    // Actor 1 name
    IDS_ACTOR_CAPTION = 40,
    IDS_ACTOR_NO_MEMORY = 41,

    // Actor 2 name
    IDS_ACTOR2_CAPTION = 48,
    IDS_ACTOR2_NO_MEMORY = 49,

    // Actor 3 name
    IDS_ACTOR3_CAPTION = 56,
    IDS_ACTOR3_NO_MEMORY = 57,

    // Comment search text
    IDS_COMMENTSEARCH_CAPTION = 64,
    IDS_COMMENTSEARCH_NO_MEMORY = 65,

    // Director name
    IDS_DIRECTOR_CAPTION = 72,
    IDS_DIRECTOR_NO_MEMORY = 73,

    // Index number
    IDS_INDEX_CAPTION = 80,
    IDS_INDEX_NO_MEMORY = 81,
    IDS_INDEX_TOO_LONG = 82,

    // Review of pending transactions
    IDS_REVIEW_CAPTION = 88,
    IDS_REVIEW_BAD_CODE = 89,
    IDS_REVIEW_REMOVE = 90,

    // Title
    IDS_TITLE_CAPTION = 96,
    IDS_TITLE_NO_MEMORY = 97,

    // Update pass
    IDS_UPDATE_CAPTION = 104,
    IDS_UPD_NOTHING = 105,
    IDS_UPD_NAMES = 106,
    IDS_UPD_MEMORY = 107,
    IDS_UPD_OPEN_OLD = 108,
    IDS_UPD_READ_OLD = 109,
    IDS_UPD_CREATE_NEW = 110,
    IDS_UPD_WRITE_NEW = 111,

    // Year
    IDS_YEAR_CAPTION = 112,
    IDS_YEAR_NO_MEMORY = 113,

    // Update: no catalog is open (its path was too long to hold).
    IDS_UPD_NO_CATALOG = 114,

    // Year: a pasted number too long
    IDS_YEAR_TOO_LONG = 115,

    // Cassette number
    IDS_CASSETTE_CAPTION = 120,
    IDS_CASSETTE_NO_MEMORY = 121,
    IDS_CASSETTE_TOO_LONG = 122,

    // Comment text, and every field box: what no field holds
    IDS_COMMENT_TEXT_CAPTION = 128,
    IDS_FIELD_CONTROL_CHARACTERS = 129,

    // New file
    IDS_NEWFILE_CAPTION = 176,
    IDS_NEWFILE_NO_MEMORY = 177,

    // Save As
    IDS_SAVEAS_CAPTION = 184,
    IDS_SAVEAS_NO_MEMORY = 185,

    // Open file
    IDS_OPEN_CAPTION = 192,
    IDS_OPEN_NO_MEMORY = 193,
    IDS_OPEN_NO_NAME = 194,

    // File name check
    IDS_CHECKNAME_CAPTION = 200,
    IDS_NO_WILDCARDS = 201,

    // Long-format lines
    IDS_DISPREC_CAPTION = 208,
    IDS_BAD_DATALINE = 209,

    // Sort
    IDS_SORTFILE_CAPTION = 216,
    IDS_SF_OPEN_INPUT = 217,
    IDS_SF_OPEN_RUN = 218,
    IDS_SF_CLOSE_RUN = 219,
    IDS_SF_MEMORY = 220,
    IDS_SF_READ = 221,
    IDS_SF_CLOSE_INPUT = 222,
    IDS_SF_NO_FOLDER = 223,

    // Sort runs
    IDS_TREE_CAPTION = 224,
    IDS_TREE_WRITE = 225,
    IDS_TREE_FREE = 226,

    // Merge of sort runs
    IDS_MERGE_READ_1 = 229,
    IDS_MERGE_READ_2 = 230,
    IDS_MERGE_WRITE = 231,
    IDS_MERGE_CAPTION = 232,
    IDS_MERGE_OPEN_1 = 233,
    IDS_MERGE_OPEN_2 = 234,
    IDS_MERGE_OPEN_3 = 235,
    IDS_MERGE_BUFFER_1 = 236,
    IDS_MERGE_BUFFER_2 = 237,
    IDS_MERGE_BUFFER_3 = 238,

    // Search pass
    IDS_SEARCH_CAPTION = 240,
    IDS_SEARCH_OPEN_BASE = 241,
    IDS_SEARCH_OPEN_OUTPUT = 242,
    IDS_SEARCH_READ = 243,
    IDS_SEARCH_WRITE = 244,
    IDS_SEARCH_CLOSE = 245,
    IDS_SEARCH_NO_MATCH = 246,

    // Description lists
    IDS_INITDESC_CAPTION = 248,
    IDS_ID_ALLOC = 249,
    IDS_ID_LOADSTRING = 250,
    IDS_ID_READ = 251,
    IDS_ID_CLOSE = 252,
    IDS_ID_LOCK = 253,

    // Subjects: default descriptions
    IDS_SUBJECTS_FIRST = 256,  // the first of each list's defaults, in its order

    // Code without a value
    IDS_NONE = 302,

    // Subjects: list header
    IDS_SUBJECTS_HEADER = 303,  // the list headers of Customize

    // Forms: default descriptions
    IDS_FORMS_FIRST = 304,

    // Forms: list header
    IDS_FORMS_HEADER = 335,

    // Ratings: default descriptions
    IDS_RATINGS_FIRST = 336,

    // Ratings: list header
    IDS_RATINGS_HEADER = 351,

    // MPAA Codes: default descriptions
    IDS_MPAA_FIRST = 352,

    // MPAA Codes: list header
    IDS_MPAA_HEADER = 367,

    // Color Types: default descriptions
    IDS_COLORS_FIRST = 368,

    // Color Types: list header
    IDS_COLORS_HEADER = 383,

    // Sound Types: default descriptions
    IDS_SOUNDS_FIRST = 384,

    // Sound Types: list header
    IDS_SOUNDS_HEADER = 399,

    // Formats: default descriptions
    IDS_FORMATS_FIRST = 400,

    // Formats: list header
    IDS_FORMATS_HEADER = 415,

    // Length
    IDS_LENGTH_CAPTION = 416,
    IDS_LENGTH_NO_MEMORY = 417,
    IDS_LENGTH_TOO_LONG = 418,

    // Printer driver setup
    IDS_PRSETUPCALL_CAPTION = 424,
    IDS_PRSETUP_FAILED = 425,

    // Print File box
    IDS_PRINTFILE_CAPTION = 432,
    IDS_PRINTFILE_NO_DC = 433,

    // Report job
    IDS_PRINTJOB_CAPTION = 436,
    IDS_PRINTJOB_NO_START = 437,
    IDS_PRINTJOB_NO_ABORTBOX = 438,

    // Print Labels box
    IDS_LABELBOX_CAPTION = 440,
    IDS_LABELBOX_NO_DC = 441,
    IDS_LABELBOX_BAD_FIRST = 442,

    // Label job
    IDS_LABELJOB_CAPTION = 444,
    IDS_LABELJOB_NO_DC = 445,
    IDS_LABELJOB_NO_START = 446,
    IDS_LABELJOB_NO_ABORTBOX = 447,

    // File names
    IDS_DEMO_FILE = 448,
    IDS_DATA_FILE = 449,
    IDS_SEARCH_FILE = 450,
    IDS_SORT_FILE = 451,
    // The menu bar's reason why the commands that change the catalog are
    // grayed.
    IDS_VIEW_ONLY = 452,  // the menu bar's reason for the grayed commands

    // Printer setup box
    IDS_PRSETUP_CAPTION = 456,
    IDS_PRSETUP_NO_DRIVER = 458,

    // Case translation and conversion streams
    IDS_TC_CAPTION = 464,
    IDS_TC_OPEN_BASE = 465,
    IDS_TC_INPUT_BUFFER = 466,
    IDS_TC_OPEN_NEW = 467,
    IDS_TC_OUTPUT_BUFFER = 468,
    IDS_TC_READ = 469,
    IDS_TC_WRITE = 470,
    IDS_TC_CLOSE_ALL = 471,
    IDS_TC_CLOSE = 472,

    // Direct printing to a port
    IDS_DIRECTJOB_CAPTION = 473,
    IDS_DIRECTJOB_NO_HANDLE = 474,
    IDS_DIRECTJOB_NO_STREAM = 475,

    // Old file to convert
    IDS_CNV_OLDFILE_CAPTION = 480,
    IDS_CNV_OLDFILE_MEMORY = 481,
    IDS_CNV_OLDFILE_NO_NAME = 482,

    // New (converted) file
    IDS_CNV_NEWFILE_CAPTION = 487,
    IDS_CNV_NEWFILE_MEMORY = 488,

    // File conversion
    IDS_CNV_COMMAND_CAPTION = 496,

    // Print job names
    IDS_REPORTJOB_NAME = 512,
    IDS_LABELJOB_NAME = 513,
    // The caption of the PDF file printer's own reports.
    IDS_PDF_CAPTION = 520,

    // Customize Descriptions
    IDS_CUST_CAPTION = 528,

    // CSV import: the problems of a row, each after its line and column
    IDS_CSV_IMPORT_CAPTION = 760,
    IDS_CSV_TOO_LONG = 761,
    IDS_CSV_BAD_YEAR = 762,
    IDS_CSV_BAD_NUMBER = 763,
    IDS_CSV_UNKNOWN_DESCRIPTION = 764,
    IDS_CSV_NOT_1252 = 765,
    IDS_CSV_NOT_UTF8 = 766,
    IDS_CSV_OPEN_QUOTE = 767,
    IDS_CSV_EXTRA_FIELDS = 768,
    IDS_CSV_BAD_DATE = 769,
    IDS_CSV_IGNORED_COLUMN = 770,
    IDS_CSV_PROBLEM_IN_COLUMN = 771,  // line, column and problem
    IDS_CSV_PROBLEM_IN_LINE = 772,    // line and problem
    IDS_CSV_SUMMARY = 773,            // rows, to add, refused
    IDS_CSV_ALREADY_THERE = 774,      // line, cassette and index
    IDS_CSV_SUMMARY_ONE_ROW = 775,    // the same for one row

    // CSV export
    IDS_CSV_EXPORT_CAPTION = 776,

    // CSV import: a field that holds a control character
    IDS_CSV_CONTROL = 777,
    IDS_CSV_CUT = 778,              // a text cut to fit its field (the row is kept)
    IDS_CSV_NO_ROOM = 779,          // a value with no field of its own finds no free comment line
    IDS_CSV_CUT_TITLES = 780,       // the count of titles cut to fit
    IDS_CSV_READ_1252 = 781,        // the file was read as Windows-1252
    IDS_CSV_NO_TITLE_COLUMN = 782,  // the columns chosen leave Title empty
    IDS_CSV_CUT_TITLE = 783,        // the same count for one title

    // Duplicate titles: printf texts with the title, year, cassette and
    // index of the title already there, or a count
    IDS_DUP_CAPTION = 784,
    IDS_DUP_IN_CATALOG = 785,  // title, year, cassette, index
    IDS_DUP_PENDING = 786,     // title, year, cassette, index
    IDS_DUP_ROWS = 787,        // a count
    IDS_DUP_NONE = 788,
    IDS_DUP_READ = 789,
    IDS_DUP_WRITE = 790,
    IDS_DUP_ROW = 791,  // the count 1
    // The same, for a title there with no cassette number
    IDS_DUP_IN_CATALOG_NO_CASSETTE = 792,
    IDS_DUP_PENDING_NO_CASSETTE = 793,
    IDS_DUP_LINE_NO_CASSETTE = 794,

    // The journal of pending edits
    IDS_JNL_QUESTION = 795,
    IDS_JNL_CAPTION = 796,
    IDS_JNL_MADE = 797,
    IDS_JNL_REPLACED = 798,
    IDS_JNL_TORN = 799,
    // The same parts for one edit.
    IDS_JNL_QUESTION_ONE = 800,
    IDS_JNL_MADE_ONE = 801,
    IDS_JNL_REPLACED_ONE = 802,

    // Loans of cassettes
    IDS_LOAN_CAPTION = 810,
    IDS_LOAN_NO_CASSETTE = 811,  // the selected title has no cassette number
    IDS_LOAN_NONE = 812,         // no cassette is on loan
    IDS_LOAN_BAD_NAME = 813,
    IDS_LOAN_BAD_DATE = 814,
    IDS_LOAN_BAD_DUE = 815,
    IDS_LOAN_NOT_LENT = 816,      // Return on a cassette not lent
    IDS_LOAN_ALREADY = 817,       // Lend on a cassette lent already
    IDS_LOAN_LOCKED = 818,        // the loans file cannot be read, so it is not changed
    IDS_LOAN_NO_SELECTION = 819,  // Lend or Return with no title selected
    IDS_LOAN_UNNUMBERED = 820,    // the menu bar: why Lend is grayed
    IDS_LOAN_UNTITLED = 821,      // Change, Delete or Lend on a cassette no title has

    // Statistics, and the box that names its picture
    IDS_STATS_CAPTION = 880,
    IDS_PNG_CAPTION = 881,

    // Start-up: the catalog or folder named on the command line, and the
    // data folder the desktop entry starts in (formats with the name, and
    // the system's reason).
    IDS_NAMED_NOT_VALID = 1020,  // the catalog named on the command line has a bad length
    IDS_NAMED_CREATE = 1021,     // the question before a new catalog is made
    IDS_NO_DATA_FOLDER = 1022,   // the data folder cannot be made (with the reason)
    IDS_NO_DEMO_COPY = 1023,     // the demonstration catalog cannot be copied
    IDS_NO_WORK_FOLDER = 1024,   // the folder to work in cannot be entered

    // File records: a catalog's name that is a folder's (a format with it).
    IDS_FR_FOLDER = 1030,  // a format with the folder's name

    // Add/Change/Delete: an addition the catalog has no room for (a format
    // with the catalog's name and its records with the pending changes).
    IDS_ACD_CATALOG_FULL = 1035,

    // Opening a catalog another window holds: a question with its name.
    IDS_HELD_ELSEWHERE = 1040,  // a format with the catalog's name: view only?
    // A catalog shown for viewing only, once the other window let it go.
    IDS_LET_GO = 1041,  // the same once the other window let it go: edit here?

    // Update: what keeps the catalog whole when a step of putting the new
    // file in place fails, or when the result would be too large. Formats
    // with the file name and the system's reason (or the record count),
    // shown in plain message boxes with larger buffers.
    IDS_UPD_FINISH_NEW = 1105,
    IDS_UPD_KEEP_BACKUP = 1106,
    IDS_UPD_REPLACE = 1107,
    IDS_UPD_INVALID_OLD = 1108,
    IDS_UPD_NOT_CONFIRMED = 1109,
    IDS_UPD_UNREADABLE_OLD = 1110,
    IDS_UPD_TOO_MANY = 1111,

    // Update: a catalog another program has rewritten meanwhile.
    IDS_UPD_CHANGED = 1112,
    // Update: a Save As target that another window has open.
    IDS_UPD_TARGET_HELD = 1113,
    // Update: the new catalog cannot be made or written.
    IDS_UPD_CREATE_FAILED = 1120,
    IDS_UPD_WRITE_FAILED = 1121,
    IDS_UPD_FOLDER = 1122,

    // The journal of pending edits: formats with the file and the reason (or a count).
    IDS_JNL_WRITE = 1130,
    IDS_JNL_UNREADABLE = 1131,
    IDS_JNL_FOUND = 1132,
    IDS_JNL_FOUND_ONE = 1133,

    // Loans of cassettes: formats with the file and the reason.
    IDS_LOAN_WRITE = 1140,
    IDS_LOAN_UNREADABLE = 1141,
    IDS_LOAN_VIEW_READ = 1142,
    IDS_LOAN_VIEW_WRITE = 1143,

    // File boxes: a name that is a folder's (a format with the name).
    IDS_FOLDER_NOT_FILE = 1202,  // a printf format with the name
    // Any name the program is given: a fully qualified path of more than
    // 127 characters (a format with the path).
    IDS_PATH_TOO_LONG = 1203,

    // Direct printing: a port that cannot be opened or refused the text.
    IDS_DIRECTJOB_OPEN_FAILED = 1261,
    IDS_DIRECTJOB_WRITE_FAILED = 1262,
    // The PDF file printer: the file cannot be written.
    IDS_PDF_WRITE_FAILED = 1264,

    // Case translation: what keeps the catalog whole when a step of putting
    // the new file in place fails (formats with the file and the reason).
    IDS_TC_FINISH_NEW = 1273,
    IDS_TC_KEEP_BACKUP = 1274,
    IDS_TC_REPLACE = 1275,
    IDS_TC_NOT_CONFIRMED = 1276,

    IDS_TC_CHANGED = 1277,
    // Case translation: the catalog cannot be read, or the new file made.
    IDS_TC_OPEN_FAILED = 1278,
    IDS_TC_CREATE_FAILED = 1279,
    IDS_TC_READ_FAILED = 1280,
    IDS_TC_WRITE_FAILED = 1281,
    IDS_TC_INVALID = 1282,  // ends in part of a record (a format with the file)

    // Conversion of an old catalog: formats with the file name (and the
    // system's reason), shown in plain message boxes.
    IDS_CNV_SAME_FILE = 1283,
    IDS_CNV_TOO_MANY = 1284,
    IDS_CNV_REPLACE = 1285,
    IDS_CNV_NOT_CONFIRMED = 1286,
    IDS_CNV_OPEN_CATALOG = 1287,
    IDS_CNV_SAVEAS_TARGET = 1288,
    IDS_CNV_TARGET_HELD = 1289,

    // CSV files: formats with the file and the reason (or a count).
    IDS_CSV_READ_FAILED = 1300,        // the CSV file cannot be read (file, reason)
    IDS_CSV_NO_TITLE = 1301,           // the first line names no Title column (file)
    IDS_CSV_EXPORT_FAILED = 1302,      // the export cannot be written (file, reason)
    IDS_CSV_EXPORT_SOURCE = 1303,      // the displayed titles cannot be read (file, reason)
    IDS_CSV_EXPORTED = 1304,           // the export is written (file, count)
    IDS_CSV_TOO_MANY = 1305,           // the rows would overfill the catalog (file, count)
    IDS_CSV_OPEN_CATALOG = 1306,       // a printf format with the name
    IDS_CSV_CHOICES_NOT_KEPT = 1307,   // the mapping file cannot be written (file, reason)
    IDS_CSV_EMPTY = 1308,              // the file holds no line (file)
    IDS_CSV_NOT_TELLICO = 1309,        // a .tc file that is no zip with a collection (file)
    IDS_CSV_TELLICO_XML = 1310,        // the collection's XML is damaged (file, line)
    IDS_CSV_NO_VIDEOS = 1311,          // the collection is no video collection (file)
    IDS_CSV_TELLICO_TOO_LARGE = 1312,  // the collection unpacks to too much (file, MiB)

    // Customize Descriptions: a set file that cannot be written or deleted
    // (formats with the file and the reason).
    IDS_CUST_WRITE_FAILED = 1320,
    IDS_CUST_DELETE_FAILED = 1321,
    // Description lists: a set file that cannot be read whole.
    IDS_ID_READ_FAILED = 1322,
    IDS_ID_SHORT = 1323,
    IDS_ID_CLOSE_FAILED = 1324,

    // Statistics: formats with the file and the reason (or a count).
    IDS_STATS_READ_FAILED = 1360,
    IDS_STATS_PNG_FAILED = 1361,
    IDS_STATS_PNG_SAVED = 1362,
    IDS_PNG_OPEN_CATALOG = 1363,
    IDS_STATS_FRACTION = 1364,

    // The printer setup box's list buffer: a message the table has no text
    // for, so that the box shows the stand-in text.
    IDS_PRSETUP_NO_MEMORY = 457,

    // The conversion reports its streams' failures with the case
    // translation's texts.
    IDS_CONVERT_CAPTION = IDS_TC_CAPTION,
    IDS_CNV_OPEN_OLD = IDS_TC_OPEN_BASE,
    IDS_CNV_INPUT_BUFFER = IDS_TC_INPUT_BUFFER,
    IDS_CNV_CREATE_NEW = IDS_TC_OPEN_NEW,
    IDS_CNV_OUTPUT_BUFFER = IDS_TC_OUTPUT_BUFFER,
    IDS_CNV_READ = IDS_TC_READ,
    IDS_CNV_WRITE = IDS_TC_WRITE,
    IDS_CNV_CLOSE_ALL = IDS_TC_CLOSE_ALL,
    IDS_CNV_CLOSE = IDS_TC_CLOSE,
};
