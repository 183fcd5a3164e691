#pragma once

#include <string>

#include "platform/types.h"

namespace platform_internal {

// The window the help engine shows its topics in: Qt's, unless a driver
// (the test driver) installed one of its own. The engine keeps which topic
// is shown; the window only shows it.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Told of every request made of the help engine, before it is met.
    virtual void Requested(const std::string&, UINT, unsigned long) {}
    // Shows the engine's current topic, in front.
    virtual void Show() = 0;
    // Closes the window when it is open.
    virtual void Close() = 0;

    static HelpViewer& The();
    // Null puts Qt's back.
    static void Install(HelpViewer* viewer);
};

}  // namespace platform_internal
