#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdio>

#include "platform/problems.h"
#include "platform/testdriver.h"

namespace {

// The offscreen platform warns about window hints it ignores.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains("propagateSizeHints")) return;
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// A problem the platform reported during a test (a control id its dialog
// lacks ...) fails that test, whichever fixture it uses. Listeners hear of
// a test's end before the printer does, so the failure is shown with it.
class ProblemCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TakeProblems(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& problem : TakeProblems()) ADD_FAILURE() << "platform: " << problem;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProblemCheck);
    // Headless unless told otherwise, also when CTest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The desktop's general font at another size, as a desktop's settings
    // give it to every program.
    if (qreal points = qEnvironmentVariable("LUMITAPE_TEST_FONT_POINTS").toDouble(); points > 0) {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    TestDriver::Install();
    return RUN_ALL_TESTS();
}
