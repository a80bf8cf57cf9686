#pragma once

#include <string>

namespace quorvel::exports {

// One file an export writes. It is written beside its name and takes the name only once it is
// whole, so a failed or interrupted export leaves no half-written file there and an existing file
// as it was. The name must be a regular file or free; through a symbolic link, the file the link
// names is replaced. Every failure throws FatalError as "export error: cannot write PATH: reason".
class ExportFile {
  public:
    // Creates the file beside the name.
    explicit ExportFile(std::string path);
    // Removes the file beside the name unless it has taken the name.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    const std::string& path() const { return path_; }
    int descriptor() const { return descriptor_; }
    // Where the file is written until it is whole.
    const std::string& temporaryPath() const { return temporary_; }

    // Makes the written file durable and gives it the name.
    void commit();
    // From now on Ctrl+C, SIGTERM and SIGHUP remove every file not yet whole before the program
    // ends, with one line and status 1: an export stopped half way writes nothing.
    static void removeWhenInterrupted();
    [[noreturn]] void fail(const std::string& reason) const;

  private:
    std::string path_;
    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

}  // namespace quorvel::exports
