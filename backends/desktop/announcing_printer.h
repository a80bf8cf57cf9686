#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "services/printer.h"

namespace quorvel::desktop {

// A printer that says where a printed page went: a player at a window has no printer to look at,
// so at each form feed one line on standard output names the file the page was written to.
class AnnouncingPrinter final : public Printer {
  public:
    AnnouncingPrinter(Printer& printer, std::string path, std::FILE* output = stdout)
        : printer_(printer), path_(std::move(path)), output_(output) {}

    void printLine(std::string_view text) override;

  private:
    Printer& printer_;
    std::string path_;
    std::FILE* output_;
};

}  // namespace quorvel::desktop
