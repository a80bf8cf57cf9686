#include <array>
#include <string_view>

#include "app/program.h"
#include "app/start_up.h"
#include "assets/placed_text.h"
#include "game/game_screen.h"
#include "screens/configuration_screen.h"
#include "screens/contribution_screen.h"
#include "screens/help_screen.h"

namespace quorvel {

namespace {

constexpr PlacedText Heading{"Kelvanware Quorvel Version 1.00", 166, 6};

constexpr std::array<PlacedText, 5> MenuLines{{
    {"<1> Start Game", 201, 76},
    {"<2> Game Configuration", 201, 91},
    {"<3> Help", 201, 106},
    {"<4> Contribute", 201, 121},
    {"<5> Exit Game - Back To DOS", 201, 136},
}};

// Top-left corners of the digit pictures 0 to 9, a loose row near the bottom-left corner.
constexpr DigitLayout DigitPlaces{{
    {21, 301},
    {51, 321},
    {81, 281},
    {111, 291},
    {141, 316},
    {171, 301},
    {201, 296},
    {231, 306},
    {261, 271},
    {291, 286},
}};

constexpr std::array<PlacedText, 2> CreditsLines{{
    {"(C) 2026 Kelvanware", 401, 311},
    {"All Rights Reserved", 401, 321},
}};

}  // namespace

void drawMainMenu(Program& program) {
    Screen& screen = program.platform.screen;
    screen.selectPages(0, 0);
    screen.clearScreen();
    screen.outlineBox(1, 1, 640, 350, 15);
    drawPlacedText(program, Heading);
    // The brown panel shows as a 20-pixel edge above and left of the blue one.
    screen.fillBox(161, 41, 500, 140, 6);
    screen.fillBox(181, 61, 520, 160, 1);
    drawPlacedTexts(program, MenuLines);
    putDigitClips(program, DigitPlaces, PutMode::Xor);
    drawPlacedTexts(program, CreditsLines);
}

void runMainMenu(Program& program) {
    for (;;) {
        drawMainMenu(program);
        const std::string key = program.platform.keyboard.waitKey();
        if (key == "1") {
            startGame(program);
        } else if (key == "2") {
            showConfiguration(program);
        } else if (key == "3") {
            showHelp(program);
        } else if (key == "4") {
            showContribution(program);
        } else if (key == "5") {
            return;
        }
    }
}

}  // namespace quorvel
