#include "game/falling_loop.h"

#include <string>

#include "game/game_messages.h"
#include "game/game_tones.h"
#include "game/pick_digit.h"
#include "game/settlement_playback.h"
#include "game/tank_drawing.h"
#include "program/program.h"
#include "rules/block_moves.h"
#include "services/clock.h"
#include "services/idle_poll.h"
#include "services/key_codes.h"

namespace quorvel {

namespace {

struct FallingBlock {
    int digit;
    int column;
    int row;
};

enum class Fall { Landed, Quit };

void notePlaying(Platform& platform, bool playing) {
    if (platform.playNotice != nullptr)
        platform.playNotice->notePlaying(playing);
}

// The block rests in its row until the step's time has passed; the backend may sleep meanwhile.
void noteResting(Platform& platform, float stepStart, float fallDelay) {
    if (platform.playNotice != nullptr)
        platform.playNotice->noteResting(stepStart, fallDelay);
}

// A game is in play from its first block to its end, but for the pause prompt: the backend may
// pause it then (as if ESC were pressed) when the window or page loses the player.
class InPlay {
  public:
    explicit InPlay(Platform& platform) : platform_(platform) { notePlaying(platform_, true); }
    ~InPlay() { notePlaying(platform_, false); }
    InPlay(const InPlay&) = delete;
    InPlay& operator=(const InPlay&) = delete;

  private:
    Platform& platform_;
};

// Asks whether to quit; false when the player answered ESC. The answer is read with waitKey,
// so an arrow key gives only its NUL here and its scan code stays held back by the Keyboard.
bool resumeAfterPause(Program& program) {
    drawPausePrompt(program);
    notePlaying(program.platform, false);
    if (program.platform.keyboard.waitKey() == keys::EscapeKey)
        return false;
    notePlaying(program.platform, true);
    erasePausePrompt(program);
    return true;
}

// Acts on one key while the block waits in its row. Keys act by the last character of their
// string, so a typed capital K or M steers like the arrow whose scan code it shares. A move is
// taken only where the rules allow it; otherwise the block stays.
bool handleKey(Program& program, FallingBlock& block, unsigned char lastCharacter) {
    const int previousColumn = block.column;
    if (lastCharacter == keys::Escape) {
        if (!resumeAfterPause(program))
            return false;
    } else if (lastCharacter == keys::ScanLeft) {
        block.column = columnLeftOf(block.column);
    } else if (lastCharacter == keys::ScanRight) {
        block.column = columnRightOf(block.column);
    }
    if (canMoveInto(program.gameState.tank, block.column, block.row)) {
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
        if (hasLanded(program.gameState.tank, block.column, block.row))
            return Fall::Landed;
        const float stepStart = platform.clock.secondsSinceMidnight();
        noteResting(platform, stepStart, program.settings.fallDelay);
        do {
            const std::string key = platform.keyboard.pollKey();
            if (!key.empty() && !handleKey(program, block, static_cast<unsigned char>(key.back())))
                return Fall::Quit;
        } while (secondsBetween(stepStart, platform.clock.secondsSinceMidnight()) <
                 program.settings.fallDelay);
        blankCell(program, block.column, block.row);
        if (program.settings.soundOn())
            fallTick(platform.speaker);
        ++block.row;
    }
}

void waitForEscape(Program& program) {
    while (pollKeyIdly(program.platform) != keys::EscapeKey) {
    }
}

}  // namespace

void runFallingLoop(Program& program) {
    GameState& game = program.gameState;
    clearTank(game.tank);
    {
        InPlay inPlay(program.platform);
        // Where the player steers a block does not change the order of the spawn columns.
        for (int spawnColumn = 1; !isColumnFull(game.tank, spawnColumn);
             spawnColumn = columnRightOf(spawnColumn)) {
            FallingBlock block{pickDigit(program.platform.random), spawnColumn, 1};
            if (letBlockFall(program, block) == Fall::Quit)
                return;
            // The block's picture already stands where it landed.
            setCell(game.tank, block.column, block.row, static_cast<std::int16_t>(block.digit));
            settleLandingRow(program, block.row);
        }
    }
    drawGameOverText(program);
    waitForEscape(program);
}

}  // namespace quorvel
