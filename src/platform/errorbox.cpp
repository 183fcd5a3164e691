/*
 * Turns string ids and failure records into message boxes, and adds the boxes for refused edit
 * text and dialogs that will not open. Plain texts go through ErrorBox and its fixed buffers,
 * while ShowFailure formats the others into a string of exactly their length. An id without text
 * falls back to IDS_NO_TEXT on either path.
 */
#include "platform/errorbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "resources/strings.h"
#include "storage/fieldtext.h"
#include "storage/filenames.h"

namespace {

// Taking the array by reference keeps its length, so sizeof gives 80 here and not the size of a
// pointer.
void LoadOrFallback(int id, char (&buffer)[80]) {
    if (LoadString(id, buffer, sizeof buffer) == 0) LoadString(IDS_NO_TEXT, buffer, sizeof buffer);
}

}  // namespace

int ErrorBox(HWND owner, int messageId, int captionId, UINT style) {
    char message[80];
    char caption[80];
    LoadOrFallback(messageId, message);
    LoadOrFallback(captionId, caption);
    return MessageBox(owner, message, caption, style);
}

bool RefuseControlCharacters(HWND dialog, int editId, int caption, bool lineBreaks) {
    const std::string text = GetDlgItemText(dialog, editId);
    const std::size_t at = FirstControlCharacter(text, lineBreaks);
    if (at == std::string::npos) return true;
    ErrorBox(dialog, IDS_FIELD_CONTROL_CHARACTERS, caption, MB_ICONEXCLAMATION);
    // The focus moves after the message box has closed, and a character at offset 2 is then
    // selected as the range 2 to 3.
    SetFocus(GetDlgItem(dialog, editId));
    EditSetSel(dialog, editId, static_cast<int>(at), static_cast<int>(at) + 1);
    return false;
}

int ShowFailure(HWND owner, const Failure& failure, UINT style) {
    if (failure.message < kFirstFormatId)
        return ErrorBox(owner, failure.message, failure.caption, style);
    std::string format(StringText(failure.message));
    if (format.empty()) format = StringText(IDS_NO_TEXT);
    // Every format of the string table is in the format table; its test
    // holds each to the arguments given here.
    const FormatEntry* entry = FindFormat(failure.message);
    const FormatArguments arguments = entry ? entry->arguments : FormatArguments::FileAndReason;
    const std::string shown = ShownFileName(failure.file);
    const char* file = shown.c_str();
    // With an error of 0 there is no system reason to give, and the format gets an empty string.
    const char* reason = failure.error ? std::strerror(failure.error) : "";
    auto print = [&](char* buffer, std::size_t size) {
        if (arguments == FormatArguments::File)
            return std::snprintf(buffer, size, format.c_str(), file);
        if (arguments == FormatArguments::FileAndCount)
            return std::snprintf(buffer, size, format.c_str(), file, failure.count);
        return std::snprintf(buffer, size, format.c_str(), file, reason);
    };
    // The first pass only measures. A length of 17 makes a string of 17, and the second pass is
    // given 18 so that the terminator lands on the string's own. A formatting error counts as
    // length 0.
    std::string text(static_cast<std::size_t>(std::max(print(nullptr, 0), 0)), '\0');
    print(text.data(), text.size() + 1);
    char caption[80];
    LoadOrFallback(failure.caption, caption);
    return MessageBoxNamingFile(owner, text, caption, style);
}

void ShowFailures(HWND owner, const Failures& failures, UINT style) {
    for (const Failure& f : failures) ShowFailure(owner, f, style);
}

int RunDialog(const char* templateName, HWND owner, DLGPROC proc, LPARAM param, int caption) {
    int result = DialogBox(templateName, owner, proc, param);
    if (result == -1) ErrorBox(owner, IDS_DIALOG_FAILED, caption, MB_ICONEXCLAMATION);
    return result;
}
