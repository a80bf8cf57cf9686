/*
 * Captures one picture per digit from the screen after running its drawing command, and later puts
 * the ten pictures at the places a layout gives.
 */
#include "assets/digit_clips.h"

#include <string_view>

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

void buildDigitClips(Screen& screen, CommandRunner& commandRunner, DigitClips& clips) {
    // Page 1 is still selected on return, so later drawing meant for page 0 must select it again.
    screen.selectPages(1, 0);
    for (std::size_t digit = 0; digit < ClipCommands.size(); ++digit) {
        // Each picture is captured from the same corner, so it must be taken before the next
        // command runs.
        commandRunner.runCommand(ClipCommands[digit]);
        screen.captureImage(1, 1, DigitClipSize, DigitClipSize, clips[digit]);
    }
}

void putDigitClips(Screen& screen, const DigitClips& clips, const DigitLayout& layout,
                   PutMode mode) {
    for (std::size_t digit = 0; digit < layout.size(); ++digit)
        screen.putImage(layout[digit].x, layout[digit].y, clips[digit], mode);
}

}  // namespace quorvel
