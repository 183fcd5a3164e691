#pragma once

#include "platform/dc.h"
#include "platform/types.h"
#include "printing/statistics.h"

// View > Statistics: the counts of the catalog or of the displayed view as
// bar charts with their numbers, printed or saved as a PNG picture.
void ShowStatistics(HWND main);
BOOL STATISTICSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Draws one group's chart inside `area`: its title, then a row a bar with
// the label on the left and the count and share beside the bar. The rows
// that do not fit are left out, and a last line says how many. The height
// used.
int DrawStatGroup(HDC dc, const StatGroup& group, const RECT& area);
// The height DrawStatGroup takes for every row of `group`.
int StatGroupHeight(HDC dc, const StatGroup& group);
// The whole statistics as one picture, as a PNG file's bytes.
std::string StatisticsPicture(const CollectionStatistics& stats, const std::string& source);
