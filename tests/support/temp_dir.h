// A temporary directory for tests that write files.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    explicit TempDir(const char* leaf = "") {
        std::string pattern = (std::filesystem::temp_directory_path() / "skarden-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        root_ = pattern;
        path_ = root_ / leaf;
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { Remove(); }
    // For a death test's child, which leaves by exit and so never runs the destructor.
    void Remove() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }

  private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};
