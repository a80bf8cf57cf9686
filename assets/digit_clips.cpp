#include "assets/digit_clips.h"

#include <string_view>

#include "app/program.h"

namespace quorvel {

namespace {

constexpr std::array<std::string_view, 10> ClipCommands{
    "CLIPS /CLIP:ZERO# /FC:00 /BGC:14",  "CLIPS /CLIP:ONE# /FC:00 /BGC:14",
    "CLIPS /CLIP:TWO# /FC:00 /BGC:14",   "CLIPS /CLIP:THREE# /FC:00 /BGC:14",
    "CLIPS /CLIP:FOUR# /FC:00 /BGC:14",  "CLIPS /CLIP:FIVE# /FC:00 /BGC:14",
    "CLIPS /CLIP:SIX# /FC:00 /BGC:14",   "CLIPS /CLIP:SEVEN# /FC:00 /BGC:14",
    "CLIPS /CLIP:EIGHT# /FC:00 /BGC:14", "CLIPS /CLIP:NINE# /FC:00 /BGC:14",
};

}  // namespace

void buildDigitClips(Program& program) {
    Screen& screen = program.platform.screen;
    screen.selectPages(1, 0);
    for (std::size_t digit = 0; digit < ClipCommands.size(); ++digit) {
        program.platform.commandRunner.runCommand(ClipCommands[digit]);
        screen.captureImage(1, 1, DigitClipSize, DigitClipSize, program.digitClips[digit]);
    }
}

void putDigitClips(Program& program, const DigitLayout& layout, PutMode mode) {
    for (std::size_t digit = 0; digit < layout.size(); ++digit)
        program.platform.screen.putImage(layout[digit].x, layout[digit].y,
                                         program.digitClips[digit], mode);
}

}  // namespace quorvel
