/*
 * Writes fixed lines of text at one x and successive y positions beside the Tank. The pause prompt
 * and the game-over text share the upper two lines, and erasing the prompt means drawing equally
 * long blanks over it.
 */
#include "game/game_messages.h"

#include <array>
#include <string_view>

#include "program/program_drawing.h"

namespace quorvel {

namespace {

constexpr int MessageX = 311;
constexpr std::array<int, 3> MessageLineY{251, 261, 271};

constexpr std::array<std::string_view, 2> PausePrompt{
    "Press ESC Again To Quit Game.....",
    "Any Other Key To Resume Game.....",
};

// At 10 pixels a character, 33 blanks from x = 311 reach x = 640. Blanks shorter than a prompt
// line would leave its tail on screen, so a changed prompt length has to stop the build.
constexpr std::string_view PromptBlanks = "                                 ";
static_assert(PromptBlanks.size() == PausePrompt[0].size() &&
              PromptBlanks.size() == PausePrompt[1].size());

constexpr std::array<std::string_view, 3> GameOverText{
    "Hey Man, Game Over!",
    "Thank You For Playing Quorvel!",
    "Press ESC To Continue.....",
};

}  // namespace

void drawPausePrompt(Program& program) {
    for (std::size_t i = 0; i < PausePrompt.size(); ++i)
        drawGlyphText(program, PausePrompt[i], MessageX, MessageLineY[i]);
}

void erasePausePrompt(Program& program) {
    for (std::size_t i = 0; i < PausePrompt.size(); ++i)
        drawGlyphText(program, PromptBlanks, MessageX, MessageLineY[i]);
}

void drawGameOverText(Program& program) {
    for (std::size_t i = 0; i < GameOverText.size(); ++i)
        drawGlyphText(program, GameOverText[i], MessageX, MessageLineY[i]);
}

}  // namespace quorvel
