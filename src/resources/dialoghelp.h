#pragma once

// The help topic of each dialog, which F1 in the dialog opens: the topic of
// the command that opens it. Zero for a dialog without one.
int HelpContextOfDialog(const char* templateName);
