#pragma once

#include <string_view>

namespace quorvel {

class Printer {
  public:
    virtual ~Printer() = default;

    // Sends the text followed by CR LF. A destination that fails throws FatalError.
    virtual void printLine(std::string_view text) = 0;
};

}  // namespace quorvel
