#pragma once

#include <filesystem>

#include "app/mainwnd.h"
#include "app/session.h"
#include "app/viewstate.h"
#include "benchcatalog.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"

// The main window on the benchmark catalog, in a folder of its own that is
// also the work folder of the sort.
struct BenchWindow {
    std::filesystem::path folder;
    std::filesystem::path previous = std::filesystem::current_path();
    FaultyFileSystem counting{PosixFileSystem()};
    HWND window = nullptr;
    std::shared_ptr<Session> session = std::make_shared<Session>();

    BenchWindow(const char* name, int format)
        : folder(std::filesystem::temp_directory_path() / name) {
        namespace fs = std::filesystem;
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
        fs::current_path(folder);
        setenv("TMP", folder.c_str(), 1);
        SetProgramFileSystem(&counting);
        TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
        window = CreateMainWindow(true, SW_SHOWNORMAL, session);
        TestDriver::DrainPostedMessages();
        SendMessage(window, WM_COMMAND, static_cast<WPARAM>(format), 0);
        TestDriver::SetClientSize(window, 800, 48 * session->TheView.lineHeight);
    }
    ~BenchWindow() {
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        SetProgramFileSystem(nullptr);
        unsetenv("TMP");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};
