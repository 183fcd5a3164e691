#include <QApplication>
#include <QScreen>
#include <QTextLayout>
#include <filesystem>

#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/dialogs.h"
#include "tools/dialogtour.h"
#include "uitest.h"

// The same checks run at QT_SCALE_FACTOR=2 (see CMakeLists.txt).

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace

// Every template, built as it stands, shows its captions, labels and
// button texts whole.
TEST(DialogFit, EveryTemplateShowsItsTexts) {
    TestDriver::Uninstall();
    TestDriver::Install();
    std::vector<std::string> faults;
    int built = 0;
    for (const DialogTemplate* t : AllDialogTemplates()) {
        TestDriver::OnDialog(t->name, [&](HWND dialog) {
            ++built;
            for (const std::string& f : UnfitTexts(dialog)) faults.push_back(f);
            EndDialog(dialog, 0);
        });
        DialogBox(t->name.c_str(), nullptr, nullptr, 0);
    }
    EXPECT_EQ(built, static_cast<int>(AllDialogTemplates().size()));
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    TestDriver::Uninstall();
    TestDriver::Install();
}

class DialogTourTest : public UiTest {};

// Opened by the program as a user opens them, with what their procedures
// put in them (counters, printer names, the label stocks), every dialog
// still shows its texts whole, and every template is reached.
TEST_F(DialogTourTest, EveryDialogAsOpenedShowsItsTexts) {
    std::filesystem::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> faults;
    std::set<std::string> visited = TourDialogs(window_, [&](HWND dialog) {
        for (const std::string& f : UnfitTexts(dialog)) faults.push_back(f);
    });
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    std::vector<std::string> missed;
    for (const DialogTemplate* t : AllDialogTemplates())
        if (!visited.count(t->name) && t->name.rfind("Platform", 0) != 0) missed.push_back(t->name);
    EXPECT_TRUE(missed.empty()) << Joined(missed);
    // The tour leaves the scripts of boxes it did not open twice.
    TestDriver::Uninstall();
    TestDriver::Install();
}

