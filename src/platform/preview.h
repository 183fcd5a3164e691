#pragma once

#include <functional>
#include <string_view>

#include "platform/dc.h"
#include "platform/types.h"

// Print preview: the pages a job draws on a printer context, shown in the
// system's preview window, from which the user may print them as well.

// Shows the pages `draw` prints on `dc`, under the job's title, and
// returns once the user closes the preview. `draw` begins and ends the document itself, with the
// same escapes as a print job, and runs again whenever the preview or a print from it needs the
// pages. `dc` is a printer context of CreateDC or of CreatePreviewDC.
void PrintPreview(HWND owner, HDC dc, std::string_view title,
                  const std::function<void(HDC dc)>& draw);

// A printer context of the system's default paper and font, tied to no
// printer, for showing the text of a direct port as pages.
HDC CreatePreviewDC();
