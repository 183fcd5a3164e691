#pragma once

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "platform/dc.h"

enum : int { IDS_DISPREC_CAPTION = 208, IDS_BAD_DATALINE = 209 };

// Draws line `dataLine` (0 to 7) of a record's long format at (x, y) in
// the context's current alignment; any other line is reported.
void disp_rec(const DescLists& lists, HDC dc, int x, int y, int dataLine,
              const CatalogRecord& record);
// Draws a record's short-format row in four columns measured in capital
// widths: cassette and index right-aligned, title and year left-aligned.
void DrawShortLine(HDC dc, int x, int y, int capitalWidth, const CatalogRecord& record);
