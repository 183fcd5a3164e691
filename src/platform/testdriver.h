#pragma once

#include <QImage>
#include <Qt>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

// Drives the program's real windows and dialogs from tests: dialogs run a
// script instead of waiting for a user, message boxes are answered in
// turn and logged instead of shown, the clock can be set, and posted
// messages can be delivered on demand.
namespace TestDriver {

// Puts the driver's message boxes, dialog runner, clock, printers, help
// window and screen log in place of the platform's own.
void Install();
// Puts the platform's own back and forgets scripts, answers, the logs and
// the clock.
void Uninstall();
bool Active();

// The next dialog built from `templateName` runs `script` after
// WM_INITDIALOG, inside its modal loop. Scripts of one name run in the
// order given. A dialog without a script, or one its script leaves open,
// is ended with IDCANCEL and noted as a problem.
using Script = std::function<void(HWND dialog)>;
void OnDialog(const std::string& templateName, Script script);
// Templates of every dialog opened, in order.
const std::vector<std::string>& OpenedDialogs();
// What went wrong in the driver itself (unscripted dialogs ...).
const std::vector<std::string>& Problems();

// Answers for the next message boxes, in order; without one a box gets
// its first button.
void AnswerMessageBoxes(const std::vector<int>& answers);
struct ShownMessageBox {
    std::string text;
    std::string caption;
    UINT style;
    int result;
    std::string shown;  // the text as the screen shows it, in UTF-8
    HWND owner;
    // A box whose owner is not yet painted stands alone on the screen.
    bool ownerPainted;
};
const std::vector<ShownMessageBox>& MessageBoxes();
void ClearMessageBoxes();

void SetClock(const std::tm& time);
void ResetClock();
// The milliseconds of the program's steady clock (TickCount): `start`, and
// `stepPerReading` later at each reading. Until a test sets them, they are
// the system's.
void SetTicks(std::int64_t start, std::int64_t stepPerReading = 0);
void ResetTicks();

// Every text the program set on control `id` of the dialogs built from
// `templateName`, in order.
const std::vector<std::string>& TextsShown(const std::string& templateName, int id);

// The next SetTimer call fails.
void FailNextTimer();
// The next dialog of this template cannot be created: DialogBox gives -1,
// CreateDialog null.
void FailNextDialog(const std::string& templateName);

// Delivers queued messages until the queue is empty.
void DrainPostedMessages();
// True once PostQuitMessage was delivered (the test loop does not quit).
bool QuitPosted();
void ClearQuit();

// Acting on controls as a user does, through their real widgets.
void Type(HWND dialog, int id, std::string_view text);  // replaces the text
void Click(HWND dialog, int id);
void ChooseListLine(HWND dialog, int id, int index);
void DoubleClickListLine(HWND dialog, int id, int index);
// A key pressed on a window's focused widget, through the accelerators.
void PressKey(HWND window, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Opens the menu that holds the item with command `id` and clicks the item
// with the mouse, as a user chooses it; a grayed item does nothing and its
// menu is closed again. False when the window has no such item.
bool ClickMenuItem(HWND window, int id);

// Paints a main window's client area now, as the screen would, and keeps
// what was drawn.
struct DrawnText {
    int x;
    int y;
    std::string text;
    UINT align;
};
std::vector<DrawnText> Paint(HWND window);
// Resizes a main window so that its client area has this size.
void SetClientSize(HWND window, int width, int height);
// The picture of a window, saved as PNG.
bool SaveScreenshot(HWND window, const std::string& path);

// Bitmaps drawn, by name and place.
struct DrawnBitmap {
    std::string name;
    int x;
    int y;
};
const std::vector<DrawnBitmap>& BitmapsDrawn();
// Forgets the dialogs opened so far.
void ClearOpenedDialogs();

// Requests made of the help engine.
struct HelpRequest {
    std::string file;
    UINT command;
    unsigned long data;
};
const std::vector<HelpRequest>& HelpRequests();

// The printer profile the program reads instead of the system's printers
// (none until a test sets one):
// the default printer "device,driver,port", the [devices] entries
// (device, "driver,port,..."), the drivers whose files can be found and,
// of those, the ones that offer no settings dialog. A printer's page holds
// `pageLines` lines of its font; its paper is `paper` ("A4" or "Letter")
// unless its page setup chose another. The PDF file printer is the real
// one, with its real page.
struct PrinterProfile {
    std::string defaultDevice;
    std::vector<std::pair<std::string, std::string>> devices;
    std::vector<std::string> drivers;
    std::vector<std::string> driversWithoutSetup;
    int pageLines = 66;
    std::string paper = "A4";
};
void SetPrinterProfile(const PrinterProfile& profile);
// Documents printed to a printer (to a PDF file in the temp folder under
// the driver), with the text drawn on each page. A page begins with the
// document or with the first text after a page break, or when a page break
// follows one; `ended` once the document was ended. Each text is also
// placed in points from the paper's top left corner; `paper` is the page
// size's name.
struct PrintedText {
    int x;
    int y;
    std::string text;
    UINT align;
    double left;
    double top;
};
struct PrintJob {
    std::string title;
    std::string device;
    std::string paper;
    std::vector<std::vector<PrintedText>> pages;
    bool ended = false;
};
const std::vector<PrintJob>& PrintJobs();
// Forgets the documents printed so far (a long run prints many).
void ClearPrintJobs();
// Whether the texts drawn on printed pages are logged, as they are unless
// turned off: a benchmark turns it off to time a long job as the program
// runs it.
void LogPrintedText(bool on);
// The documents handed to a system printer's queue, each as
// "queue: title, paper, N pages" with the pages counted in the file.
const std::vector<std::string>& QueuedDocuments();
// Answers for the PDF file printer's file boxes, in order: the name given,
// or empty to cancel. Without one the box is cancelled and that is noted
// as a problem. The names the boxes proposed are kept.
void AnswerPrintFiles(std::vector<std::string> answers);
const std::vector<std::string>& ProposedPrintFiles();
// The printer settings dialogs asked for, as "device,driver,port".
const std::vector<std::string>& PrinterSetupRequests();
// The next printer escape of this code fails.
void FailNextEscape(int escape);
// Print previews shown, each with the number of pages the preview window
// itself counted. What they drew is in PrintJobs too.
const std::vector<int>& PreviewPages();
// The window titles of those previews.
const std::vector<std::string>& PreviewTitles();
// The next preview's Print button is clicked, as the user does; a print
// dialog that this opens is closed unanswered and listed in Problems.
void ClickPrintInNextPreview();
// The next preview's pages are kept as images of the whole paper at `dpi`,
// as its window draws them.
void RenderNextPreview(double dpi);
const std::vector<QImage>& PreviewImages();

}  // namespace TestDriver
