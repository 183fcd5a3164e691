#pragma once

// What the platform's own widgets tell the accessibility bridge (AT-SPI).

#include <QString>

#include "platform/types.h"

class QAction;
class QLabel;
class QWidget;

namespace platform_internal {

// The interfaces of what we draw ourselves; harmless to call again.
void InstallAccessibleFactory();
// A widget read as plain text (a message, a line we paint): its name is the text.
void MarkAsText(QWidget* widget, const QString& text);
// A main window, read as a frame with its caption.
void MarkAsFrame(QWidget* window);
// A window the screen reader announces when it opens, as an alert.
void MarkAsAlert(QWidget* box);
void AnnounceAlert(QWidget* box);
// Names the dialog's controls after their labels, puts the buttons of a
// group box inside it, and marks its counters.
void ExposeDialogControls(HWND dialog);
// After a status text of the menu bar changed.
void AnnounceActionText(QAction* action);
// After a counter's text changed.
void AnnounceCounter(QLabel* label);

}  // namespace platform_internal
