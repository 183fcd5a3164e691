#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "platform/testdriver.h"
#include "platform/window.h"

// Each test runs in a fresh folder of its own, with the test driver
// answering for the user.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program's main window here, as the entry point does.
    HWND Start();
    // Closes it again if the test has not.
    void Stop();

    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    std::string MenuText(int id) const;
    std::vector<std::string> MessageTexts() const;

    std::filesystem::path folder_;
    std::filesystem::path previous_;
    HWND window_ = nullptr;
    // The dialogs shown while the window was created.
    std::vector<std::string> startupDialogs_;
};

// Records as stored bytes.
std::string RecordBytes(const CatalogRecord& r);
CatalogRecord MakeRecord(const std::string& title, const std::string& year);
// The bytes of a catalog of `count` records in key order, "Film 00000" on.
std::string FilmCatalog(long count);
