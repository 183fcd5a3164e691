#include "resources/dialogs.h"

namespace {

using C = ControlTemplate::Class;

constexpr unsigned kBox = BS_CHECKBOX | WS_TABSTOP_;
constexpr int kRow = 13;

// A field check box with the static text that shows the field.
void Field(DialogTemplate& d, const char* label, int box, int text, int x, int y, int textWidth) {
    d.controls.push_back({C::Button, label, box, x, y, 60, 10, kBox});
    d.controls.push_back({C::Static, "", text, x + 64, y + 1, textWidth, 9, SS_LEFT});
}

DialogTemplate Build() {
    DialogTemplate d{"ACDBox", "Add/Change/Delete", 488, 228, {}};
    d.controls.push_back({C::Static, "Card", -1, 8, 6, 20, 20, SS_ICON});
    d.controls.push_back({C::Static, "Record", -1, 36, 7, 80, 9, SS_LEFT});
    d.controls.push_back({C::Static, "Add/Change/Delete", -1, 36, 17, 100, 9, SS_LEFT});
    d.controls.push_back({C::Button, "Add", 800, 250, 10, 50, 10, BS_CHECKBOX});
    d.controls.push_back({C::Button, "Change", 801, 310, 10, 50, 10, BS_CHECKBOX});
    d.controls.push_back({C::Button, "Delete", 802, 370, 10, 50, 10, BS_CHECKBOX});

    int y = 36;
    const int left = 8, right = 256;
    Field(d, "T&itle", 200, 220, left, y, 172);
    Field(d, "&Subject", 202, 255, right, y, 160);
    y += kRow;
    Field(d, "&Year", 201, 221, left, y, 172);
    Field(d, "&Form", 203, 256, right, y, 160);
    y += kRow;
    Field(d, "&Cassette", 207, 222, left, y, 172);
    Field(d, "&Rating", 204, 257, right, y, 160);
    y += kRow;
    Field(d, "Inde&x", 265, 266, left, y, 172);
    Field(d, "&MPAA Code", 208, 254, right, y, 160);
    y += kRow;
    Field(d, "&Length", 305, 306, left, y, 172);
    Field(d, "C&olor", 209, 267, right, y, 160);
    y += kRow;
    Field(d, "Actor &1", 262, 258, left, y, 172);
    Field(d, "So&und", 210, 268, right, y, 160);
    y += kRow;
    Field(d, "Actor &2", 263, 259, left, y, 172);
    Field(d, "Forma&t", 211, 269, right, y, 160);
    y += kRow;
    Field(d, "Actor &3", 264, 260, left, y, 172);
    y += kRow;
    Field(d, "&Director", 206, 261, left, y, 172);
    y += kRow + 4;
    d.controls.push_back({C::Button, "Comme&nt", 212, left, y, 60, 10, kBox});
    for (int i = 0; i < 3; ++i)
        d.controls.push_back({C::Static, "", 270 + i, left + 64, y + 1 + i * 11, 400, 9, SS_LEFT});
    y += 3 * 11 + 10;
    d.controls.push_back(
        {C::Button, "O&K", 1, 180, y, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_});
    d.controls.push_back({C::Button, "Canc&el", 2, 240, y, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_});
    d.cy = y + 22;
    return d;
}

}  // namespace

extern const DialogTemplate kACDBox = Build();
