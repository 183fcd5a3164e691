#include "resources/dialogs.h"
#include "resources/ids_translatecase.h"

namespace {
using C = ControlTemplate::Class;
}

// The case styles for titles and names, with the counter of the pass.
extern const DialogTemplate kTranslateCaseBox = {
    kTranslateCaseTemplate,
    "Upper/Lower Case",
    292,
    146,
    {
        {C::Static, "UpperLower", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Translate Case of Records Text", -1, 36, 12, 200, 10, SS_LEFT},
        {C::Button, "Titles", -1, 8, 32, 134, 62, BS_GROUPBOX},
        {C::Static, "TitleBoard", -1, 14, 46, 20, 20, SS_ICON},
        {C::Button, "Don't change    ", IDC_TC_TITLES_KEEP, 38, 44, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Normal upper/lower", IDC_TC_TITLES_NORMAL, 38, 58, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "All upper case  ", IDC_TC_TITLES_UPPER, 38, 72, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "Actor Names", -1, 150, 32, 134, 62, BS_GROUPBOX},
        {C::Static, "Man", -1, 156, 46, 20, 20, SS_ICON},
        {C::Button, "Don't change    ", IDC_TC_NAMES_KEEP, 180, 44, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Normal upper/lower", IDC_TC_NAMES_NORMAL, 180, 58, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "All upper case  ", IDC_TC_NAMES_UPPER, 180, 72, 100, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Static, "Records Processed:", -1, 8, 104, 80, 9, SS_LEFT},
        {C::Static, "0", IDC_TC_COUNT, 92, 104, 60, 9, SS_LEFT},
        {C::Button, "OK", IDOK, 88, 122, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 156, 122, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
