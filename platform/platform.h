#pragma once

#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/keyboard.h"
#include "platform/play_notice.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/speaker.h"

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
