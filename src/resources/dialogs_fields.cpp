/*
 * Builds the entry boxes for a record's fields from a few shared shapes and returns them in one
 * table. Each builder sets the box size first, since AddHeading and AddOkCancel place their
 * controls by the width, and then adds heading, fields and buttons in that order. Boxes of one
 * shape share control ids, so the actor and director boxes differ just in name, heading and icon.
 */
#include <string>
#include <vector>

#include "resources/dialogs.h"
#include "resources/ids_fields.h"

// The field entry dialogs: one-line texts, names, the comment text and the
// code choices.

namespace {

using C = ControlTemplate::Class;

constexpr unsigned kEdit = WS_TABSTOP_ | WS_BORDER_ | ES_AUTOHSCROLL;
constexpr unsigned kButton = WS_TABSTOP_;

void AddHeading(DialogTemplate& d, const char* heading, const char* icon) {
    d.controls.push_back({C::Static, icon, -1, 8, 6, 20, 20, SS_ICON});
    // The 44 is the 36 to the left of the heading plus a margin of 8 on the right.
    d.controls.push_back({C::Static, heading, -1, 36, 12, d.cx - 44, 10, SS_LEFT});
}

void AddOkCancel(DialogTemplate& d, int y, int okId, bool okIsDefault) {
    // Two buttons of 48 with 8 between them take 104, and half of that is 52. In a 150-wide box
    // they start at 23 and end at 127, which leaves 23 on both sides.
    int left = d.cx / 2 - 52;
    d.controls.push_back({C::Button, "O&K", okId, left, y, 48, 14,
                          (okIsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | kButton | WS_GROUP_});
    d.controls.push_back(
        {C::Button, "Canc&el", IDCANCEL, left + 56, y, 48, 14, BS_PUSHBUTTON | kButton});
}

DialogTemplate TextBox(const char* name, const char* heading, const char* icon, int editId,
                       int width) {
    DialogTemplate d{name, heading, width, 76, {}};
    AddHeading(d, heading, icon);
    d.controls.push_back({C::Edit, "", editId, 36, 30, width - 44, 12, kEdit | WS_GROUP_});
    AddOkCancel(d, 54, IDOK, true);
    return d;
}

DialogTemplate NameBox(const char* name, const char* heading, const char* icon) {
    DialogTemplate d{name, heading, 200, 112, {}};
    AddHeading(d, heading, icon);
    d.controls.push_back({C::Static, "LAST Name:", -1, 36, 32, 52, 10, SS_LEFT});
    d.controls.push_back({C::Edit, "", IDC_LAST_NAME, 90, 30, 102, 12, kEdit | WS_GROUP_});
    d.controls.push_back({C::Static, "FIRST Name:", -1, 36, 50, 52, 10, SS_LEFT});
    d.controls.push_back({C::Edit, "", IDC_FIRST_NAME, 90, 48, 102, 12, kEdit | WS_GROUP_});
    d.controls.push_back(
        {C::Static, "Use Tab key or mouse to switch fields.", -1, 36, 66, 156, 10, SS_LEFT});
    // OK has its own id here and is not the default button, unlike in the other boxes, so code
    // that waits for IDOK won't see this button.
    AddOkCancel(d, 88, IDC_NAME_OK, false);
    return d;
}

DialogTemplate CommentBox() {
    DialogTemplate d{"CommentTextBox", "Comment Text", 300, 92, {}};
    AddHeading(d, "Comment Text", "Pen");
    // The id is the same as in CommentSearchBox, but this edit takes several lines and uses a
    // fixed font.
    d.controls.push_back({C::Edit, "", IDC_COMMENT_EDIT, 8, 30, 284, 34,
                          WS_TABSTOP_ | WS_BORDER_ | ES_MULTILINE | ES_FIXEDFONT});
    AddOkCancel(d, 72, IDOK, true);
    return d;
}

// One radio button per entry, in columns of at most 14, under "[none]".
DialogTemplate ChoiceBox(const char* name, const char* heading, const char* icon, int entries) {
    constexpr int kRows = 14, kColumnWidth = 84, kRowHeight = 12;
    // Rounds up, so a part-filled column still counts: 42 entries give 3 columns, 24 give 2 and 14
    // exactly 1.
    int columns = (entries + kRows - 1) / kRows;
    int rows = entries < kRows ? entries : kRows;
    int width = 16 + columns * kColumnWidth;
    // One column needs just 16 + 84 = 100, too narrow for the two buttons, which take 104.
    if (width < 160) width = 160;
    int top = 44;
    DialogTemplate d{name, heading, width, top + rows * kRowHeight + 30, {}};
    AddHeading(d, heading, icon);
    d.controls.push_back({C::Button, "[none]", IDC_CHOICE_NONE, 8, 30, 76, 10,
                          BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_});
    for (int i = 0; i < entries; ++i) {
        // Entries run down a column before starting the next. Entry 20 is in column 1, row 6, at x
        // = 92, y = 116.
        int column = i / kRows, row = i % kRows;
        // Ids run on from IDC_CHOICE_FIRST without gaps, so the 42 subjects take the first id and
        // the 41 after it, and no other control in the box may use those. The captions are left
        // empty. Without WS_GROUP_ these buttons stay in one group with "[none]".
        d.controls.push_back({C::Button, "", IDC_CHOICE_FIRST + i, 8 + column * kColumnWidth,
                              top + row * kRowHeight, kColumnWidth - 4, 10,
                              BS_RADIOBUTTON | WS_TABSTOP_});
    }
    // For 42 entries the buttons are at 44 + 168 + 10 = 222, and the height of 242 leaves 6 under
    // them.
    AddOkCancel(d, top + rows * kRowHeight + 10, IDOK, true);
    return d;
}

}  // namespace

const std::vector<DialogTemplate>& FieldDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {
        TextBox("TitleBox", "Title", "TitleBoard", IDC_TITLE_EDIT, 220),
        TextBox("YearBox", "Year", "Calendar", IDC_YEAR_EDIT, 150),
        TextBox("CassetteBox", "Cassette Number", "Videocassette", IDC_CASSETTE_EDIT, 150),
        TextBox("IndexBox", "Index Number", "IndexFinger", IDC_INDEX_EDIT, 150),
        TextBox("LengthBox", "Length (in minutes)", "Clock", IDC_LENGTH_EDIT, 150),
        TextBox("CommentSearchBox", "Comment Search Text", "Pen", IDC_COMMENT_EDIT, 280),
        NameBox("ActorBox", "Actor", "Man"),
        NameBox("Actor2Box", "Actor 2", "Woman"),
        NameBox("Actor3Box", "Actor 3", "Child"),
        NameBox("DirectorBox", "Director", "Chair"),
        CommentBox(),
        ChoiceBox("SubjectBox", "Subject", "Mask1", 42),
        ChoiceBox("FormBox", "Form", "Mask2", 24),
        ChoiceBox("RatingBox", "Rating", "ThumbUp", 8),
        ChoiceBox("MPAABox", "MPAA Audience Rating", "Prohibition", 7),
        ChoiceBox("ColorBox", "Color", "Peacock", 4),
        ChoiceBox("SoundBox", "Sound", "Earphone", 8),
        ChoiceBox("FormatBox", "Format", "Film", 14),
    };
    return templates;
}
