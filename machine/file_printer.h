#pragma once

#include <string>

#include "machine/output_file.h"
#include "services/printer.h"

namespace quorvel {

// The line printer as a file. It is opened for appending when the first line is printed, so a
// destination that cannot be written fails at once and forms printed one after another stand in
// order. Each form goes to the file in one write when its form feed is printed, and reaches the
// device before the next form begins: two programs printing to one file at the same time never
// interleave their forms. Lines of a form left unfinished are written when the printer goes.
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
    // Writes what has been printed since the last form feed; returns 0 or what writeWhole gave.
    int sendForm();

    std::string path_;
    std::chrono::milliseconds waitLimit_;
    int descriptor_ = -1;
    std::string form_;
};

}  // namespace quorvel
