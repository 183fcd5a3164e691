/*
 * Lays out the search dialog in code and publishes it as the constant kSearchBox during static
 * initialisation. Build appends the controls one by one, and their order is also the Tab order;
 * Key works out the place of a check box from its column and row number. Initialisers in other
 * source files must not read kSearchBox, as it may not be built yet.
 */
#include "resources/dialogs.h"
#include "resources/ids_search.h"

namespace {

using C = ControlTemplate::Class;

// BS_CHECKBOX does not toggle itself on a click, so the dialog's code has to set the mark.
constexpr unsigned kBox = BS_CHECKBOX | WS_TABSTOP_;
constexpr int kRow = 13;
constexpr int kTop = 42;

// A key check box; it shows the key once one is set, so it is wide.
void Key(DialogTemplate& d, const char* label, int id, int x, int row, int width) {
    // Row 7 gives y = 42 + 7 * 13 = 133 and ends at 143, inside the group box, whose bottom is 30
    // + 122 = 152; a row 8 would end at 156, past it.
    d.controls.push_back({C::Button, label, id, x, kTop + row * kRow, width, 10, kBox});
}

DialogTemplate Build() {
    DialogTemplate d{kSearchTemplate, "Search", 440, 226, {}};
    d.controls.push_back({C::Static, "Eye", -1, 8, 6, 20, 20, SS_ICON});
    d.controls.push_back({C::Static, "Search", -1, 36, 12, 150, 10, SS_LEFT});

    d.controls.push_back({C::Button, "Searc&h Keys", -1, 8, 30, 424, 122, BS_GROUPBOX});
    const int left = 16, right = 276;
    Key(d, "T&itle", IDC_SEARCH_TITLE, left, 0, 252);
    Key(d, "&Year", IDC_SEARCH_YEAR, left, 1, 252);
    Key(d, "&Actor", IDC_SEARCH_ACTOR, left, 2, 252);
    Key(d, "&Director", IDC_SEARCH_DIRECTOR, left, 3, 252);
    Key(d, "&Cassette", IDC_SEARCH_CASSETTE, left, 4, 252);
    Key(d, "&Subject", IDC_SEARCH_SUBJECT, right, 0, 140);
    Key(d, "&Form", IDC_SEARCH_FORM, right, 1, 140);
    Key(d, "&Rating", IDC_SEARCH_RATING, right, 2, 140);
    Key(d, "&MPAA Code", IDC_SEARCH_MPAA, right, 3, 140);
    Key(d, "C&olor", IDC_SEARCH_COLOR, right, 4, 140);
    Key(d, "So&und", IDC_SEARCH_SOUND, right, 5, 140);
    Key(d, "Forma&t", IDC_SEARCH_FORMAT, right, 6, 140);
    // This box runs below both columns, so row 7 must stay free on the right.
    Key(d, "Comme&nt", IDC_SEARCH_COMMENT, left, 7, 410);

    d.controls.push_back({C::Button, "R&ecord Format", -1, 8, 158, 140, 40, BS_GROUPBOX});
    // WS_GROUP_ starts the arrow-key group of the two formats; the one on OK ends it.
    d.controls.push_back({C::Button, "Long Format &+  ", IDC_LONGFORMAT, 16, 170, 120, 10,
                          BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_});
    d.controls.push_back({C::Button, "Short Format &- ", IDC_SHORTFORMAT, 16, 184, 120, 10,
                          BS_RADIOBUTTON | WS_TABSTOP_});
    d.controls.push_back({C::Static, "Records in:", -1, 166, 170, 54, 9, SS_LEFT});
    d.controls.push_back({C::Static, "0", IDC_SEARCH_RECORDS_IN, 222, 170, 50, 9, SS_LEFT});
    d.controls.push_back({C::Static, "Records out:", -1, 166, 184, 54, 9, SS_LEFT});
    d.controls.push_back({C::Static, "0", IDC_SEARCH_RECORDS_OUT, 222, 184, 50, 9, SS_LEFT});

    d.controls.push_back(
        {C::Button, "O&K", IDOK, 160, 206, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_});
    d.controls.push_back(
        {C::Button, "Canc&el", IDCANCEL, 232, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_});
    return d;
}

}  // namespace

// The keys of a search, the format of the view and the counters of the
// search pass.
extern const DialogTemplate kSearchBox = Build();
