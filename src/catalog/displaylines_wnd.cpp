/*
 * Draws record lines on a device context: disp_rec draws one line of the long format as a single
 * text, DrawShortLine sets the fields in columns.
 */
#include "catalog/displaylines_wnd.h"

#include "catalog/displaylines.h"
#include "platform/errorbox.h"
#include "platform/window.h"

void disp_rec(const DescLists& lists, HDC dc, int x, int y, int dataLine,
              const CatalogRecord& record) {
    std::string line;
    if (!FormatDataLine(lists, record, dataLine, true, line)) {
        ErrorBox(GetActiveWindow(), IDS_BAD_DATALINE, IDS_DISPREC_CAPTION, MB_ICONEXCLAMATION);
        return;
    }
    TextOut(dc, x, y, line);
}

namespace {

// Stored texts are drawn as they are, padded, at most 79 characters.
std::string Column(std::string_view text) {
    return std::string(text.substr(0, text.size() < 79 ? text.size() : 79));
}

}  // namespace

// Columns scale with the capital width: at width 10 and x 0, cassette and index end at 40 and 100,
// title and year start at 130 and 540.
void DrawShortLine(HDC dc, int x, int y, int capitalWidth, const CatalogRecord& record) {
    SetTextAlign(dc, TA_RIGHT);
    TextOut(dc, x + 4 * capitalWidth, y, Column(FieldText(record.cassette)));
    TextOut(dc, x + 10 * capitalWidth, y, Column(FieldText(record.index)));
    // Alignment persists in the device context, so left is set again for the title, the year and
    // later drawing.
    SetTextAlign(dc, TA_LEFT);
    TextOut(dc, x + 13 * capitalWidth, y, Column(FieldText(record.title)));
    TextOut(dc, x + 54 * capitalWidth, y, "[" + Column(FieldText(record.year)) + "]");
}
