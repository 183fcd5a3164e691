/*
 * Lays out the record entry box once, in Build, and keeps the result in kACDBox, which extern
 * makes visible to other files. Build moves y down the box as it adds rows, so each position
 * depends on the steps before it. Because the object is filled by running code, static
 * initializers in other files can't count on it being ready.
 */
#include "resources/dialogs.h"
#include "resources/ids_acd.h"

namespace {

using C = ControlTemplate::Class;

constexpr unsigned kBox = BS_CHECKBOX | WS_TABSTOP_;
// Check boxes are 10 high, so a step of 13 leaves 3 between rows.
constexpr int kRow = 13;

// A field check box with the static text that shows the field.
void Field(DialogTemplate& d, const char* label, int box, int text, int x, int y, int textWidth) {
    d.controls.push_back({C::Button, label, box, x, y, 60, 10, kBox});
    // The text starts 4 past the 60-wide check box. Being 1 lower and 1 shorter, it ends level
    // with it.
    d.controls.push_back({C::Static, "", text, x + 64, y + 1, textWidth, 9, SS_LEFT});
}

DialogTemplate Build() {
    DialogTemplate d{"ACDBox", "Add/Change/Delete", 488, 228, {}};
    d.controls.push_back({C::Static, "Card", -1, 8, 6, 20, 20, SS_ICON});
    d.controls.push_back({C::Static, "Record", -1, 36, 7, 80, 9, SS_LEFT});
    d.controls.push_back({C::Static, "Add/Change/Delete", -1, 36, 17, 100, 9, SS_LEFT});
    d.controls.push_back({C::Button, "Add", IDC_ACD_ADD, 250, 10, 50, 10, BS_CHECKBOX});
    d.controls.push_back({C::Button, "Change", IDC_ACD_CHANGE, 310, 10, 50, 10, BS_CHECKBOX});
    d.controls.push_back({C::Button, "Delete", IDC_ACD_DELETE, 370, 10, 50, 10, BS_CHECKBOX});

    int y = 36;
    // Left texts end at 8 + 64 + 172 = 244, short of the right column; right texts end at 480, 8
    // inside the box.
    const int left = 8, right = 256;
    Field(d, "T&itle", IDC_ACD_TITLE_CHECK, IDC_ACD_TITLE_TEXT, left, y, 172);
    Field(d, "&Subject", IDC_ACD_SUBJECT_CHECK, IDC_ACD_SUBJECT_TEXT, right, y, 160);
    y += kRow;
    Field(d, "&Year", IDC_ACD_YEAR_CHECK, IDC_ACD_YEAR_TEXT, left, y, 172);
    Field(d, "&Form", IDC_ACD_FORM_CHECK, IDC_ACD_FORM_TEXT, right, y, 160);
    y += kRow;
    Field(d, "&Cassette", IDC_ACD_CASSETTE_CHECK, IDC_ACD_CASSETTE_TEXT, left, y, 172);
    Field(d, "&Rating", IDC_ACD_RATING_CHECK, IDC_ACD_RATING_TEXT, right, y, 160);
    y += kRow;
    Field(d, "Inde&x", IDC_ACD_INDEX_CHECK, IDC_ACD_INDEX_TEXT, left, y, 172);
    Field(d, "&MPAA Code", IDC_ACD_MPAA_CHECK, IDC_ACD_MPAA_TEXT, right, y, 160);
    y += kRow;
    Field(d, "&Length", IDC_ACD_LENGTH_CHECK, IDC_ACD_LENGTH_TEXT, left, y, 172);
    Field(d, "C&olor", IDC_ACD_COLOR_CHECK, IDC_ACD_COLOR_TEXT, right, y, 160);
    y += kRow;
    Field(d, "Actor &1", IDC_ACD_ACTOR1_CHECK, IDC_ACD_ACTOR1_TEXT, left, y, 172);
    Field(d, "So&und", IDC_ACD_SOUND_CHECK, IDC_ACD_SOUND_TEXT, right, y, 160);
    y += kRow;
    Field(d, "Actor &2", IDC_ACD_ACTOR2_CHECK, IDC_ACD_ACTOR2_TEXT, left, y, 172);
    Field(d, "Forma&t", IDC_ACD_FORMAT_CHECK, IDC_ACD_FORMAT_TEXT, right, y, 160);
    y += kRow;
    Field(d, "Actor &3", IDC_ACD_ACTOR3_CHECK, IDC_ACD_ACTOR3_TEXT, left, y, 172);
    y += kRow;
    Field(d, "&Director", IDC_ACD_DIRECTOR_CHECK, IDC_ACD_DIRECTOR_TEXT, left, y, 172);
    y += kRow + 4;
    // Added without Field because this check box has three lines of text, each 400 wide.
    d.controls.push_back({C::Button, "Comme&nt", IDC_ACD_COMMENT_CHECK, left, y, 60, 10, kBox});
    const int comments[] = {IDC_ACD_COMMENT1_TEXT, IDC_ACD_COMMENT2_TEXT, IDC_ACD_COMMENT3_TEXT};
    for (int i = 0; i < 3; ++i)
        d.controls.push_back(
            {C::Static, "", comments[i], left + 64, y + 1 + i * 11, 400, 9, SS_LEFT});
    y += 3 * 11 + 10;
    d.controls.push_back(
        {C::Button, "O&K", IDOK, 180, y, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_});
    d.controls.push_back(
        {C::Button, "Canc&el", IDCANCEL, 240, y, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_});
    // Replaces the 228 given at the start. Here y is 200, so the height is 222 and 8 remain below
    // the buttons.
    d.cy = y + 22;
    return d;
}

}  // namespace

// Program-wide: a constant table, built once as the program starts (its vectors cannot be made
// at compile time).
extern const DialogTemplate kACDBox = Build();
