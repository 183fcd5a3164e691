#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Device contexts: where text is drawn, on the screen for now.
struct DeviceContext;
using HDC = DeviceContext*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT paint;
};

HDC GetDC(HWND window);
void ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT& ps);
void EndPaint(HWND window, const PAINTSTRUCT& ps);

bool GetTextMetrics(HDC dc, TEXTMETRIC& metrics);
// Loads what the first text of a start needs whatever it is: Qt's list of
// the system's fonts, and the default font's place in it. From any
// thread, once the application object is made.
void PrepareFonts();
// Draws single-byte text with its reference point at (x, y): the top left
// corner, or the top right one with TA_RIGHT.
bool TextOut(HDC dc, int x, int y, std::string_view text);
UINT SetTextAlign(HDC dc, UINT align);
// Width in pixels of the text in the context's font.
int GetTextExtent(HDC dc, std::string_view text);

// Colours of the desktop's palette.
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_GRAYTEXT = 17,
};
// Fills `rect` with a colour of the palette: the desktop's on the screen
// and in a picture; on paper text is black, a window white and the rest a
// gray that prints on any printer.
bool FillRect(HDC dc, const RECT& rect, int sysColor);

// A picture drawn off the screen in the screen's font and palette, filled
// with the window colour; deleted with DeletePictureDC.
HDC CreatePictureDC(int width, int height);
// The picture as the bytes of a PNG file; empty for another context.
std::string PicturePngBytes(HDC dc);
void DeletePictureDC(HDC dc);

// Bitmap resources ("Title", "AuthorLogo"), drawn with their top left
// corner at (x, y).
struct Bitmap;
using HBITMAP = const Bitmap*;
HBITMAP LoadBitmap(const char* name);
bool GetBitmapSize(HBITMAP bitmap, int& width, int& height);
bool BitBlt(HDC dc, int x, int y, HBITMAP bitmap);

// Device capabilities of the screen.
enum : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    // Printers only: the paper's size and where the printable area begins
    // on it, in device pixels.
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
int GetDeviceCaps(HDC dc, int index);
