#pragma once

#include <filesystem>
#include <string>

// A fresh folder for one test's files, made the current folder while the
// test runs and removed with everything in it afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = "/tmp",
                        const std::string& prefix = "lumitape-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Empties the folder, for a test that starts over in it.
    void Clear() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
