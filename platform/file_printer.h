#pragma once

#include <string>

#include "platform/printer.h"

namespace quorvel {

// The line printer as a file. It is opened for appending when the first line is printed, so
// forms printed one after another stand in order, and every line is written straight through to
// the file, so nothing printed is lost however the program ends.
class FilePrinter final : public Printer {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override;
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    void printLine(std::string_view text) override;

    const std::string& path() const { return path_; }

  private:
    [[noreturn]] void fail(int error) const;

    std::string path_;
    int descriptor_ = -1;
    std::string line_;
};

}  // namespace quorvel
