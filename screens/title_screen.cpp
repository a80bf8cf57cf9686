#include "screens/title_screen.h"

#include <array>

#include "assets/placed_text.h"
#include "program/program_drawing.h"
#include "screens/blue_backdrop.h"
#include "screens/title_logo.h"
#include "services/idle_poll.h"

namespace quorvel {

namespace {

// Top-left corners of the digit pictures 0 to 9, scattered clear of the logo and the text.
constexpr DigitLayout DigitPlaces{{
    {21, 21},
    {71, 81},
    {141, 71},
    {231, 161},
    {451, 311},
    {561, 201},
    {601, 11},
    {441, 171},
    {251, 91},
    {11, 181},
}};

constexpr std::array<PlacedText, 4> TitleLines{{
    {TitleCredits, 11, 231},
    {"Suggested Contribution : $12.95", 11, 261},
    {"More Information Available Under Option 3 In Main Menu", 11, 271},
    {"Press Any Key To Continue.....", 11, 281},
}};

}  // namespace

void showTitleScreen(Program& program) {
    Screen& screen = program.platform.screen;
    // Start-up built the pictures out of view; from here on the player watches the drawing.
    screen.selectPages(0, 0);
    screen.clearScreen();
    fillBlueBackdrop(screen);
    putDigitClips(program, DigitPlaces, PutMode::Copy);
    drawTitleLogo(screen);
    drawPlacedTexts(program, TitleLines);
    // Polling rather than waitKey takes an extended key whole, so nothing of it reaches the menu.
    while (pollKeyIdly(program.platform).empty()) {
    }
}

}  // namespace quorvel
