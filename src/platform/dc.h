#pragma once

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
// Draws single-byte text with its reference point at (x, y): the top left
// corner, or the top right one with TA_RIGHT.
bool TextOut(HDC dc, int x, int y, std::string_view text);
UINT SetTextAlign(HDC dc, UINT align);
// Width in pixels of the text in the context's font.
int GetTextExtent(HDC dc, std::string_view text);
