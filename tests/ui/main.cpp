#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/testdriver.h"

namespace {

// The offscreen platform warns about window hints it ignores.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains("propagateSizeHints")) return;
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    TestDriver::Install();
    return RUN_ALL_TESTS();
}
