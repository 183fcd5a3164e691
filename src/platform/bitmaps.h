#pragma once

#include <QPixmap>

// The program's bitmaps, drawn here: "Title" (256 x 64, black and white)
// and "AuthorLogo" (517 x 186, a few colours). Null for another name.
QPixmap BitmapResource(const char* name);
