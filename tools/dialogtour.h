#pragma once

// Shared by the screenshot tool and the dialog tests: a walk through every
// dialog of the program as a user opens it, and a check that a dialog
// shows all of its texts.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/types.h"

// Opens the program's dialogs through its real commands, on a main window
// started under the test driver in a folder with the demonstration
// catalog. Each dialog is handed to `visit` once its procedure has filled
// it, then closed; the modeless print progress box is left to its job.
// Returns the templates visited.
std::set<std::string> TourDialogs(HWND window, const std::function<void(HWND dialog)>& visit);

// What a dialog does not show whole, one line per fault ("Records out:" is
// 80 px wide in 72 px ...); empty when everything fits.
std::vector<std::string> UnfitTexts(HWND dialog);
