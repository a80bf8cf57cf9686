#pragma once

#include <string>
#include <vector>

namespace quorvel::exports {

// The file a name given to an export will be: through symbolic links, also one to a file that
// does not exist yet, the file they lead to, in its folder as the file system names it. Two names
// of one file give one target.
std::string exportTarget(const std::string& path);

// One file an export writes. It is written beside its name and takes the name only once it is
// whole, so a failed or interrupted export leaves no half-written file there and an existing file
// as it was. The name must be a regular file or free; through a symbolic link, the file the link
// names is written. Every failure throws FatalError as "export error: cannot write PATH: reason".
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

    // Makes the written file durable; commitAll gives it the name.
    void makeDurable();
    // From now on Ctrl+C, SIGTERM and SIGHUP remove every file not yet whole before the program
    // ends, with one line and status 1: an export stopped half way writes nothing.
    static void removeWhenInterrupted();
    [[noreturn]] void fail(const std::string& reason) const;

  private:
    friend void commitAll(const std::vector<ExportFile*>& files);

    std::string path_;
    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Gives every file of an export its name, or none: each is made durable first, and if one cannot
// take its name the others are put back as they were. A signal while they take their names waits
// until all have them. Throws FatalError for the file that failed.
void commitAll(const std::vector<ExportFile*>& files);

}  // namespace quorvel::exports
