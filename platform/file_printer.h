#pragma once

#include <string>

#include "platform/output_file.h"
#include "platform/printer.h"

namespace quorvel {

// The line printer as a file. It is opened for appending when the first line is printed, so
// forms printed one after another stand in order, and every line is written straight through to
// the file, so nothing printed is lost however the program ends.
class FilePrinter final : public Printer {
  public:
    explicit FilePrinter(std::string path, std::chrono::milliseconds waitLimit = OutputWaitLimit)
        : path_(std::move(path)), waitLimit_(waitLimit) {}
    ~FilePrinter() override;
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    void printLine(std::string_view text) override;

    const std::string& path() const { return path_; }

  private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::string path_;
    std::chrono::milliseconds waitLimit_;
    int descriptor_ = -1;
    std::string line_;
};

}  // namespace quorvel
