#pragma once

class QWidget;

// What every top-level window (main window, dialog, help window) gets from
// the platform: its frame stays within the screen's available area.
void ManageTopLevel(QWidget* window);
