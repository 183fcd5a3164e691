#pragma once

class QPrintPreviewDialog;

namespace platform_internal {

// Runs a print preview once it is built: Qt's modal loop, unless a driver
// (the test driver) installed a runner of its own.
class PreviewRunner {
public:
    virtual ~PreviewRunner() = default;
    virtual void Run(QPrintPreviewDialog& dialog) = 0;

    static PreviewRunner& The();
    // Null puts Qt's back.
    static void Install(PreviewRunner* runner);
};

}  // namespace platform_internal
