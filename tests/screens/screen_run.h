#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "tests/app/watching_platform.h"
#include "tests/support/test_machine.h"

namespace quorvel::testing {

// A program on a headless machine with synthetic pictures that notes the shown page at every
// key read, so a test can see each picture a screen put up before it asked for a key.
struct ScreenRun {
    struct Read {
        bool waiting;  // waitKey rather than pollKey
        std::vector<Colour> shown;
    };

    explicit ScreenRun(std::string_view script);

    const std::vector<Colour>& shown(std::size_t read) const { return reads.at(read).shown; }

    TestMachine test;
    std::vector<Read> reads;
    // Paints the page red after noting it, so the next read only sees what was drawn since.
    bool smearAfterRead = false;
    // Called before each line goes to the printer.
    std::function<void(std::string_view)> beforePrint;

  private:
    class WatchingPrinter final : public Printer {
      public:
        explicit WatchingPrinter(ScreenRun& run) : run_(run) {}
        void printLine(std::string_view text) override;

      private:
        ScreenRun& run_;
    };

    WatchingKeyboard keyboard_;
    WatchingPrinter printer_;

  public:
    Program program;
};

}  // namespace quorvel::testing
