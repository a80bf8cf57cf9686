#include "game/game_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "assets/placed_text.h"
#include "game/falling_loop.h"
#include "game/score_text.h"
#include "program/program_drawing.h"

namespace quorvel {

namespace {

struct Box {
    int x1, y1, x2, y2;
    Colour colour;
};

constexpr Box Backdrop{1, 1, 640, 350, 1};
// The black Tank inside leaves a magenta frame 10 pixels wide on every side.
constexpr Box TankFrame{11, 21, 280, 340, 5};
constexpr Box TankArea{21, 31, 270, 330, 0};

constexpr PlacedText TitleLine{"Kelvanware Quorvel Version 1.00", 311, 21};
constexpr PlacedText CreditsLine{"Written By Kelvanware (C) 2026", 311, 31};
static_assert(CreditsLine.text.size() <= 31);

// Top-left corners of the decorative digits 0 to 9: 30 pixels apart at irregular heights.
constexpr DigitLayout DecorativeDigits{{
    {311, 51},
    {341, 71},
    {371, 61},
    {401, 91},
    {431, 56},
    {461, 66},
    {491, 96},
    {521, 86},
    {551, 71},
    {581, 76},
}};

void fill(Screen& screen, const Box& box) {
    screen.fillBox(box.x1, box.y1, box.x2, box.y2, box.colour);
}

}  // namespace

void startGame(Program& program) {
    program.gameState.score = 0.0f;
    Screen& screen = program.platform.screen;
    screen.selectPages(0, 0);
    screen.clearScreen();
    fill(screen, Backdrop);
    fill(screen, TankFrame);
    fill(screen, TankArea);
    // Inverted, each clip's black digit on yellow shows as a white digit on the blue backdrop.
    putDigitClips(program, DecorativeDigits, PutMode::InvertedCopy);
    drawGlyphText(program, std::string(ScoreLabel) + scoreText(program.gameState.score),
                  ScoreLabelX, ScoreLineY);
    drawPlacedText(program, TitleLine);
    drawPlacedText(program, CreditsLine);
    runFallingLoop(program);
}

}  // namespace quorvel
