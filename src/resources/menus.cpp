/*
 * Holds the main menu and the keyboard shortcuts as two constant tables and hands them out by
 * name. Small helper functions each make one kind of menu node, and their calls nest to form the
 * tree. Menu and shortcuts meet only in the command ids: the key named in an item's text is plain
 * text, and the key works through the entry with the same id in kMyAccelerators, so the two must
 * be changed together. A Ctrl+letter entry is stored as its control character, for example 'C' -
 * '@' = 67 - 64 = 3.
 */
#include "resources/menus.h"

#include <cstring>
#include <string>

#include "resources/commandids.h"

namespace {

using K = MenuNode::Kind;

// For commands whose text names no key. One may still exist: IDM_LABELS and IDM_CLEARSELECTION are
// made here, yet the accelerator table gives them Ctrl+L and Ctrl+R.
MenuNode Item(int id, const char* text) { return {K::Command, id, text, {}}; }
// A pop-up item: its name padded to 19 characters, a tab, and its key.
MenuNode Keyed(int id, const char* name, const char* key) {
    std::string text = name;
    // resize also cuts, so a name longer than 19 characters would lose its end. The ampersand
    // counts as a character: "&New" has 4 and gets 15 spaces, while "Upper/Lower Case" has 16 and
    // gets 3.
    text.resize(19, ' ');
    // The key is only shown here; binding it takes an entry in kMyAccelerators.
    return {K::Command, id, text + "\t" + key, {}};
}
// Separators, pop-ups and plain labels carry the id -1, as they stand for no command; code that
// looks nodes up by id must not expect to find one of them by it.
MenuNode Separator() { return {K::Separator, -1, "", {}}; }
// The result is itself a node, so a pop-up can be a child of another, as "&System Info" is within
// "&Help". The children appear in the order given.
MenuNode Popup(const char* text, std::vector<MenuNode> children) {
    // The list was passed by value and is not needed here again, so it is moved rather than copied
    // with its whole subtree.
    return {K::Popup, -1, text, std::move(children)};
}
// For labels whose text stays as it is. The IDM_STATUS_ACCESS cell is also of this kind but is
// written out in the table, because it needs an id of its own.
MenuNode Static(const char* text) { return {K::Static, -1, text, {}}; }

// Program-wide: a constant table, built once as the program starts (its vectors cannot be made
// at compile time).
const MenuResource kLumiMenu = {
    "LumiMenu",
    {
        Popup(
            "&File:",
            {Keyed(IDM_NEW, "&New", "Ctrl+N"), Keyed(IDM_OPEN, "&Open", "Ctrl+O"),
             Keyed(IDM_SAVE, "&Save...", "F6"), Keyed(IDM_SAVEAS, "Save &As...", "Shift+F6"),
             Item(IDM_EXPORTCSV, "&Export CSV..."), Item(IDM_IMPORTCSV, "&Import CSV..."),
             Keyed(IDM_UPDATE, "&Update", "Ctrl+U"), Separator(),
             Keyed(IDM_PRINT, "&Print", "Ctrl+P"), Keyed(IDM_PRINTERSETUP, "P&rinter Setup", "F7"),
             Separator(), Keyed(IDM_TRANSLATECASE, "Upper/Lower Case", "F8"),
             Keyed(IDM_CONVERT, "Convert File", "F9"), Separator(),
             Keyed(IDM_EXIT, "E&xit", "Ctrl+X")}),
        Popup("&Edit", {Keyed(IDM_ADD, "&Add", "Ctrl+A"), Keyed(IDM_CHANGE, "&Change", "Ctrl+C"),
                        Keyed(IDM_DELETE, "&Delete", "Ctrl+D"),
                        Keyed(IDM_REVIEW, "&Review", "Ctrl+V"), Separator(),
                        Item(IDM_LEND, "&Lend Cassette..."), Item(IDM_RETURN, "Re&turn Cassette")}),
        Popup("&View",
              {Keyed(IDM_WHOLECATALOG, "&Whole Catalog", "Ctrl+W"),
               Keyed(IDM_SEARCH, "&Search", "Ctrl+S"), Item(IDM_FINDDUPLICATES, "Find &Duplicates"),
               Item(IDM_STATISTICS, "S&tatistics"), Item(IDM_LOANS, "&Loans")}),
        Popup("&Options",
              {Popup("Customize Descriptions",
                     {Item(IDM_CUST_SUBJECTS, "Subjects"), Item(IDM_CUST_FORMS, "Forms"),
                      Item(IDM_CUST_RATINGS, "Ratings"), Item(IDM_CUST_FORMATS, "Formats"),
                      Item(IDM_CUST_COLORS, "Color Types"), Item(IDM_CUST_SOUNDS, "Sound Types"),
                      Item(IDM_CUST_MPAA, "MPAA Codes")})}),
        Popup("&Help",
              {Item(IDM_HELPINDEX, "&Index"), Item(IDM_USINGHELP, "Using &Help"), Separator(),
               Item(IDM_ABOUT, "&About Lumitape"), Item(IDM_AUTHOR, "A&uthor Info"),
               Popup("&System Info", {Item(IDM_MEMORY, "&Memory"), Item(IDM_DISPLAY, "&Display"),
                                      Item(IDM_CLIENTAREA, "&Client Area")})}),
        Item(IDM_LABELS, "&Labels"),
        Static("Update Items:"),
        Item(IDM_STATUS_PENDING, "0"),
        {K::RowBreak, -1, "", {}},
        Static("Records:"),
        Item(IDM_STATUS_RECORDS, "0"),
        Item(IDM_CLEARSELECTION, "  Selected Record: "),
        Item(IDM_STATUS_SELECTED, "[none]"),
        {K::Static, IDM_STATUS_ACCESS, "", {}},
        // Shows nothing; it only moves what follows to the right edge.
        Static("\b"),
    }};

using T = Accelerator::Type;

// Program-wide: a constant table, built once as the program starts (its vectors cannot be made
// at compile time).
const AcceleratorTable kMyAccelerators = {"MyAccelerators",
                                          {
                                              {T::Char, 'A' - '@', false, IDM_ADD},
                                              {T::Char, 'C' - '@', false, IDM_CHANGE},
                                              {T::Char, 'D' - '@', false, IDM_DELETE},
                                              {T::Char, 'L' - '@', false, IDM_LABELS},
                                              {T::Char, 'N' - '@', false, IDM_NEW},
                                              {T::Char, 'O' - '@', false, IDM_OPEN},
                                              {T::Char, 'P' - '@', false, IDM_PRINT},
                                              {T::Char, 'R' - '@', false, IDM_CLEARSELECTION},
                                              {T::Char, 'S' - '@', false, IDM_SEARCH},
                                              {T::Char, 'U' - '@', false, IDM_UPDATE},
                                              {T::Char, 'V' - '@', false, IDM_REVIEW},
                                              {T::Char, 'W' - '@', false, IDM_WHOLECATALOG},
                                              {T::Char, 'X' - '@', false, IDM_EXIT},
                                              {T::VirtKey, 0x75 /* F6 */, false, IDM_SAVE},
                                              {T::VirtKey, 0x75 /* F6 */, true, IDM_SAVEAS},
                                              {T::VirtKey, 0x76 /* F7 */, false, IDM_PRINTERSETUP},
                                              {T::VirtKey, 0x77 /* F8 */, false, IDM_TRANSLATECASE},
                                              {T::VirtKey, 0x78 /* F9 */, false, IDM_CONVERT},
                                          }};

}  // namespace

// Returns a pointer into the static table, which the caller must not free. A null or unknown name
// gives nullptr, and the comparison is case-sensitive, so "lumimenu" is not found. Call it only
// once static initialisation is over, since the table is built then.
const MenuResource* FindMenuResource(const char* name) {
    return name && std::strcmp(name, kLumiMenu.name) == 0 ? &kLumiMenu : nullptr;
}

const AcceleratorTable* FindAcceleratorTable(const char* name) {
    // The null test has to come first, because strcmp must not be given a null pointer; && then
    // skips the comparison and the result is nullptr.
    return name && std::strcmp(name, kMyAccelerators.name) == 0 ? &kMyAccelerators : nullptr;
}
