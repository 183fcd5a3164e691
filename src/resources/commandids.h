#pragma once

// Command numbers of the main window and the program's own messages.
enum : int {
    IDM_PRINTFILE = 110,
    IDM_EXIT = 120,
    IDM_UPDATE = 130,
    IDM_NEW = 140,
    IDM_OPEN = 150,
    IDM_SAVE = 160,
    IDM_SAVEAS = 170,
    IDM_EXPORTCSV = 171,
    IDM_IMPORTCSV = 172,
    IDM_ADD = 210,
    IDM_CHANGE = 220,
    IDM_DELETE = 230,
    IDM_REVIEW = 240,
    IDM_LEND = 250,
    IDM_RETURN = 260,
    IDM_WHOLECATALOG = 310,
    IDM_VIEW_TITLE = 311,
    IDM_VIEW_YEAR = 312,
    IDM_VIEW_CASSETTE = 313,
    IDM_SEARCH = 320,
    IDM_FINDDUPLICATES = 330,
    IDM_STATISTICS = 340,
    IDM_LOANS = 350,
    IDM_CUST_SUBJECTS = 401,
    IDM_CUST_FORMS = 402,
    IDM_CUST_RATINGS = 403,
    IDM_CUST_FORMATS = 404,
    IDM_CUST_COLORS = 405,
    IDM_CUST_SOUNDS = 406,
    IDM_CUST_MPAA = 407,
    IDM_TRANSLATECASE = 409,
    IDM_CONVERT = 410,
    IDM_HELPINDEX = 505,
    IDM_PRINTERSETUP = 506,
    IDM_USINGHELP = 507,
    IDM_PRINT = 508,
    IDM_ABOUT = 510,
    IDM_MEMORY = 521,
    IDM_DISPLAY = 522,
    IDM_CLIENTAREA = 523,
    IDM_AUTHOR = 530,
    IDM_CLEARSELECTION = 601,
    IDM_STATUS_SELECTED = 602,
    IDM_STATUS_RECORDS = 603,
    IDM_STATUS_PENDING = 604,
    // Why the commands that change the catalog are grayed; no text when
    // they are not.
    IDM_STATUS_ACCESS = 605,
    IDM_LONGFORMAT = 700,
    IDM_SHORTFORMAT = 701,
    IDM_LABELS = 900,
};

// The program's own messages (user base 1024 + 2 to 10).
enum : unsigned {
    UM_REFILLBUFFER = 1026,
    UM_GETFORMAT = 1027,
    UM_FILECHANGE = 1028,
    UM_PRINTLABELS = 1029,
    UM_SEARCH = 1030,
    UM_SHOWCATALOG = 1031,
    UM_SORTCASSETTE = 1032,
    UM_SORTYEAR = 1033,
    // A journal left behind is offered once the window is on the screen.
    UM_TAKEBACKJOURNAL = 1034,
};

// The main window's clock: timer 1 rewrites the title every minute. The
// About and author boxes take the timer over while they are open.
inline constexpr unsigned kClockTimer = 1;
inline constexpr unsigned kClockInterval = 60000;

// Timer 2 looks for what other windows change in the folder, on the
// system's notice or, where there is none, every second:
// the catalog they rewrite or let go of, the description files.
inline constexpr unsigned kWatchTimer = 2;
inline constexpr unsigned kWatchInterval = 1000;

// A tick posted once, after the main window's first paint, for the start-up
// work that can wait until then.
inline constexpr unsigned kEndedRunsWorkTick = 3;
// Timer 4 fires once, at the first moment after the view is painted, to free
// the backup an update replaced.
inline constexpr unsigned kRetiredBackupTimer = 4;
