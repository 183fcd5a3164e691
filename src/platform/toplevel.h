#pragma once

class QSize;
class QWidget;

// What every top-level window (main window, dialog, help window) gets from
// the platform: its frame stays within the screen's available area, and a
// minimised window remembers whether it was maximised.
void ManageTopLevel(QWidget* window);

// What the inside of a top-level window may take of the screen it is on:
// the available area less the frame the window manager is expected to put
// round it.
QSize RoomOnScreen(const QWidget* window);

// Shows a minimised window as it was before: maximised if it was.
void RestoreFromMinimized(QWidget* window);
