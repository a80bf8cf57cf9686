#include "game/falling_loop.h"

#include <string>

#include "app/program.h"
#include "game/cell_drawing.h"
#include "game/elimination_rules.h"
#include "game/game_messages.h"
#include "game/game_tones.h"
#include "game/pick_digit.h"
#include "game/step_timing.h"
#include "game/tank.h"

namespace quorvel {

namespace {

constexpr char EscapeKey = 27;
// Keys act by the last character of their string, so a typed capital K or M steers like the
// arrow whose scan code it shares.
constexpr char LeftKey = 75;
constexpr char RightKey = 77;

struct FallingBlock {
    int digit;
    int column;
    int row;
};

enum class Fall { Landed, Quit };

int columnLeftOf(int column) {
    return column == 1 ? TankColumns : column - 1;
}
int columnRightOf(int column) {
    return column == TankColumns ? 1 : column + 1;
}

bool hasLanded(const Tank& tank, const FallingBlock& block) {
    return block.row == TankRows || !isCellEmpty(tank, block.column, block.row + 1);
}

// Asks whether to quit; false when the player answered ESC. The answer is read with waitKey,
// so an arrow key gives only its NUL here and its scan code stays held back by the Keyboard.
bool resumeAfterPause(Program& program) {
    drawPausePrompt(program);
    if (program.platform.keyboard.waitKey() == std::string(1, EscapeKey))
        return false;
    erasePausePrompt(program);
    return true;
}

// Acts on one key while the block waits in its row. A move is taken only into a column whose
// cell in the block's row and the cell below are both empty; otherwise the block stays.
bool handleKey(Program& program, FallingBlock& block, char lastCharacter) {
    const int previousColumn = block.column;
    if (lastCharacter == EscapeKey) {
        if (!resumeAfterPause(program))
            return false;
    } else if (lastCharacter == LeftKey) {
        block.column = columnLeftOf(block.column);
    } else if (lastCharacter == RightKey) {
        block.column = columnRightOf(block.column);
    }
    const Tank& tank = program.gameState.tank;
    if (isCellEmpty(tank, block.column, block.row) &&
        isCellEmpty(tank, block.column, block.row + 1)) {
        blankCell(program, previousColumn, block.row);
        drawBlock(program, block.digit, block.column, block.row);
    } else {
        block.column = previousColumn;
    }
    return true;
}

// Lets the block fall row by row until it lands or the player quits. Each row: draw, landing
// test, then poll keys until fallDelay has passed since the step began; moves and pauses do not
// restart the wait.
Fall letBlockFall(Program& program, FallingBlock& block) {
    Platform& platform = program.platform;
    for (;;) {
        drawBlock(program, block.digit, block.column, block.row);
        if (hasLanded(program.gameState.tank, block))
            return Fall::Landed;
        const float stepStart = platform.clock.secondsSinceMidnight();
        do {
            const std::string key = platform.keyboard.pollKey();
            if (!key.empty() && !handleKey(program, block, key.back()))
                return Fall::Quit;
        } while (secondsBetween(stepStart, platform.clock.secondsSinceMidnight()) <
                 program.settings.fallDelay);
        blankCell(program, block.column, block.row);
        if (program.settings.soundOn())
            fallTick(program);
        ++block.row;
    }
}

void waitForEscape(Program& program) {
    while (program.platform.keyboard.pollKey() != std::string(1, EscapeKey)) {
    }
}

}  // namespace

void runFallingLoop(Program& program) {
    GameState& game = program.gameState;
    clearTank(game.tank);
    // Where the player steers a block does not change the order of the spawn columns.
    for (int spawnColumn = 1; !isColumnFull(game.tank, spawnColumn);
         spawnColumn = columnRightOf(spawnColumn)) {
        FallingBlock block{pickDigit(program.platform.random), spawnColumn, 1};
        if (letBlockFall(program, block) == Fall::Quit)
            return;
        setCell(game.tank, block.column, block.row, static_cast<std::int16_t>(block.digit));
        settleRow(program, block.row);
    }
    drawGameOverText(program);
    waitForEscape(program);
}

}  // namespace quorvel
