#pragma once

#include <string_view>

#include "services/printer.h"

namespace quorvel::realtime::testing {

// A printer for games whose forms no test reads.
class NoPrinter final : public Printer {
  public:
    void printLine(std::string_view) override {}
};

}  // namespace quorvel::realtime::testing
