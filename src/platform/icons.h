#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here rather than loaded from files: icons
// by resource name, and the cursors "Hand" and "HelpCursor".
QIcon LoadIconResource(const char* name);
QPixmap IconPixmap(const char* name, int size);
QCursor LoadCursorShape(const char* name);
