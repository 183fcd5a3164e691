#include "platform/errorbox.h"

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resources.h"

namespace {

void LoadOrFallback(int id, char (&buffer)[80]) {
    if (LoadString(id, buffer, sizeof buffer) == 0) LoadString(0, buffer, sizeof buffer);
}

}  // namespace

int ErrorBox(HWND owner, int messageId, int captionId, UINT style) {
    char message[80];
    char caption[80];
    LoadOrFallback(messageId, message);
    LoadOrFallback(captionId, caption);
    return MessageBox(owner, message, caption, style);
}

void ShowReports(HWND owner, const Reports& reports, UINT style) {
    for (const Report& r : reports) ErrorBox(owner, r.message, r.caption, style);
}

int RunDialog(const char* templateName, HWND owner, DLGPROC proc, LPARAM param, int caption) {
    int result = DialogBox(templateName, owner, proc, param);
    if (result == -1) ErrorBox(owner, IDS_DIALOG_FAILED, caption, MB_ICONEXCLAMATION);
    return result;
}
