#pragma once

#include <string>

#include "catalog/catalogfiles.h"
#include "platform/types.h"

// What the Lend box is handed: the session, and the cassette it lends.
struct LendParam {
    CatalogSession* session;
    std::string cassette;
    std::string title;  // the selected title, as the box names it
    std::string today;  // the date lent it offers
};

// The Lend box: borrower (or one lent to before), the date lent and an
// optional date due. OK writes the loans file; 1 once the cassette is lent.
BOOL LENDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
