#pragma once

#include "services/clock.h"
#include "services/command_runner.h"
#include "services/keyboard.h"
#include "services/play_notice.h"
#include "services/printer.h"
#include "services/random.h"
#include "services/screen.h"
#include "services/speaker.h"

namespace quorvel {

// The seven services through which the game reaches its machine, chosen once at start, and the
// optional notice of play (see play_notice.h).
struct Platform {
    Screen& screen;
    Keyboard& keyboard;
    Clock& clock;
    Random& random;
    Speaker& speaker;
    Printer& printer;
    CommandRunner& commandRunner;
    PlayNotice* playNotice = nullptr;
};

}  // namespace quorvel
