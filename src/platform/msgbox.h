#pragma once

#include <string_view>

#include "platform/types.h"

// Shows a modal message box and returns the button pressed. A null caption
// gives the system's own, "Error". Under the test driver the box is logged
// and answered instead of shown.
int MessageBox(HWND owner, std::string_view text, const char* caption, UINT style);
// The same for a text that names files: it is shown as file names are, in
// UTF-8 (the program's own words in such texts are plain ASCII).
int MessageBoxNamingFile(HWND owner, std::string_view text, const char* caption, UINT style);
