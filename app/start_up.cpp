#include "app/start_up.h"

#include "app/main_menu.h"
#include "program/program.h"
#include "screens/title_screen.h"

namespace quorvel {

namespace {

// The screen as the program finds it at start, the generator seeded from the time of day, and a
// fresh record: every rule and the sound on, and the default falling delay.
void setUp(Program& program) {
    Platform& platform = program.platform;
    // The stores already exist in the Program; the world coordinates are fixed by the Screen.
    platform.screen.selectPages(0, 0);
    platform.screen.clearScreen();
    platform.random.seedRandom(platform.clock.secondsSinceMidnight());
    program.settings = Settings{};
}

}  // namespace

void prepareProgram(Program& program) {
    setUp(program);
    Platform& platform = program.platform;
    platform.screen.printText(23, 1, "Please Wait.....");
    buildGlyphAtlas(platform.screen, platform.commandRunner, program.glyphAtlas);
    buildDigitClips(platform.screen, platform.commandRunner, program.digitClips);
}

void runFromTitle(Program& program) {
    showTitleScreen(program);
    runMainMenu(program);
}

void startUp(Program& program) {
    prepareProgram(program);
    runFromTitle(program);
}

void startAfterReplay(Program& program, const Program* prepared) {
    if (prepared == nullptr) {
        prepareProgram(program);
    } else {
        setUp(program);
        program.glyphAtlas = prepared->glyphAtlas;
        program.digitClips = prepared->digitClips;
    }
    runMainMenu(program);
}

}  // namespace quorvel
