#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"

// The main window on the benchmark catalog in the long format, in a fresh
// folder of its own (removed at the end), with LPT1 going to the file
// `port` there.
struct ReportWindow {
    std::filesystem::path folder;
    std::filesystem::path previous = std::filesystem::current_path();
    HWND window = nullptr;
    std::shared_ptr<Session> session = std::make_shared<Session>();

    ReportWindow(const char* name, const char* port) : folder(FreshBenchFolder(name)) {
        std::filesystem::copy_file(BenchCatalog(), folder / "lumidata.dat");
        std::filesystem::current_path(folder);
        setenv("LUMITAPE_LPT1", (folder / port).c_str(), 1);
        TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
        window = CreateMainWindow(true, SW_SHOWNORMAL, session);
        TestDriver::DrainPostedMessages();
        SendMessage(window, WM_COMMAND, IDM_LONGFORMAT, 0);
    }
    ~ReportWindow() {
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        unsetenv("LUMITAPE_LPT1");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    ReportWindow(const ReportWindow&) = delete;
    ReportWindow& operator=(const ReportWindow&) = delete;
};
