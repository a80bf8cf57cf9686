#include "app/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "assets/placed_text.h"
#include "game/game_screen.h"
#include "program/program_drawing.h"
#include "screens/configuration_screen.h"
#include "screens/contribution_screen.h"
#include "screens/help_screen.h"

namespace quorvel {

namespace {

constexpr PlacedText Heading{"Kelvanware Quorvel Version 1.00", 166, 6};

// A choice of the menu: its line, the key that takes it and the screen it runs; no screen means
// the end of the program.
struct MenuChoice {
    PlacedText line;
    char key;
    void (*run)(Program&);
};

constexpr std::array<MenuChoice, 5> Choices{{
    {{"<1> Start Game", 201, 76}, '1', startGame},
    {{"<2> Game Configuration", 201, 91}, '2', showConfiguration},
    {{"<3> Help", 201, 106}, '3', showHelp},
    {{"<4> Contribute", 201, 121}, '4', showContribution},
    {{"<5> Exit Game - Back To DOS", 201, 136}, '5', nullptr},
}};

const MenuChoice* choiceFor(const std::string& key) {
    for (const MenuChoice& choice : Choices) {
        if (key.size() == 1 && key[0] == choice.key)
            return &choice;
    }
    return nullptr;
}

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
    for (const MenuChoice& choice : Choices)
        drawPlacedText(program, choice.line);
    putDigitClips(program, DigitPlaces, PutMode::Xor);
    drawPlacedTexts(program, CreditsLines);
}

void runMainMenu(Program& program) {
    for (;;) {
        drawMainMenu(program);
        // A key without meaning only draws the menu again.
        if (const MenuChoice* choice = choiceFor(program.platform.keyboard.waitKey())) {
            if (choice->run == nullptr)
                return;
            choice->run(program);
        }
    }
}

}  // namespace quorvel
