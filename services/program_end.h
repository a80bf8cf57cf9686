#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Thrown from inside a platform call when the program must end at once with a status: Ctrl+Break,
// the end of a headless script, the window closing. Caught only at the program's entry.
struct ProgramEnd {
    int status = 0;
};

// Thrown from inside a platform call when a replay being watched hands the program over to the
// player: what the replay's game was doing is dropped, and the program goes on at its main menu
// with the live keyboard. Caught only where the program is run.
struct HandOverToPlayer {};

// A platform failure the game cannot recover from. The message names the failure and is printed
// once at the entry as "quorvel: <message>"; the program then ends with status 1.
class FatalError : public std::runtime_error {
  public:
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvel
