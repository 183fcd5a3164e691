#pragma once

#include "platform/dc.h"
#include "platform/types.h"
#include "printing/statistics.h"

// View > Statistics: the counts of the catalog or of the displayed view as
// bar charts with their numbers, printed or saved as a PNG picture.
void ShowStatistics(HWND main);
BOOL STATISTICSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Draws one group's chart inside `area`: its title, then a row a bar with
// the label on the left and the count and share beside the bar. Where not
// every row fits, the rows from about `first` on are drawn that keep row
// `first` in sight, and a last line says which they are. The height used.
int DrawStatGroup(HDC dc, const StatGroup& group, const RECT& area, int first = 0);
// The height DrawStatGroup takes for every row of `group`.
int StatGroupHeight(HDC dc, const StatGroup& group);
// The whole statistics as one picture, as a PNG file's bytes.
std::string StatisticsPicture(const CollectionStatistics& stats, const std::string& source);
