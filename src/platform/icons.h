#pragma once

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here rather than loaded from files: icons
// by resource name, and the cursors "Hand" and "HelpCursor".
QIcon LoadIconResource(const char* name);
QPixmap IconPixmap(const char* name, int size);
// The icon as shown on `background`: on a dark one, ringed in a pale edge,
// since the pictures' dark outlines vanish there.
QPixmap LegibleOn(const QPixmap& icon, const QColor& background);
QCursor LoadCursorShape(const char* name);
