#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kAboutTemplate[] = "AboutBox";
inline constexpr char kAuthorTemplate[] = "AuthorBox";
inline constexpr char kMemoryTemplate[] = "MemoryBox";
inline constexpr char kDisplayTemplate[] = "DisplayBox";
inline constexpr char kClientAreaTemplate[] = "ClientAreaBox";

// Control ids of the About and author boxes ("AboutBox", "AuthorBox"):
// the place their bitmap is drawn in.
enum : int { IDC_BITMAP_PLACE = 410 };

// Control ids of "MemoryBox".
enum : int {
    IDC_MEM_FREE_GLOBAL = 226,
    IDC_MEM_FREE_LOCAL = 227,
    IDC_MEM_LARGEST_GLOBAL = 228,
    IDC_MEM_LARGEST_LOCAL = 229,
    IDC_MEM_CPU = 230,
    IDC_MEM_COPROCESSOR = 231,
    IDC_MEM_WINDOWS_MODE = 232,
    IDC_MEM_PROTECTED_MODE = 233,
    IDC_MEM_EMS_FRAME = 234,
};

// Control ids of "DisplayBox".
enum : int {
    IDC_DISP_WIDTH_MM = 240,
    IDC_DISP_HEIGHT_MM = 241,
    IDC_DISP_WIDTH_PIXELS = 242,
    IDC_DISP_HEIGHT_LINES = 243,
    IDC_DISP_PIXELS_PER_INCH_X = 244,
    IDC_DISP_PIXELS_PER_INCH_Y = 245,
    IDC_DISP_COLORS = 246,
    IDC_DISP_PLANES = 247,
    IDC_DISP_BITS_PER_PIXEL = 248,
};

// Control ids of "ClientAreaBox".
enum : int {
    IDC_CLIENT_TOP = 250,
    IDC_CLIENT_LEFT = 251,
    IDC_CLIENT_RIGHT = 252,
    IDC_CLIENT_BOTTOM = 253,
};
