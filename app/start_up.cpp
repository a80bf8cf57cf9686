#include "app/start_up.h"

#include "app/main_menu.h"
#include "screens/title_screen.h"
#include "stores/program.h"

namespace quorvel {

void startUp(Program& program) {
    Platform& platform = program.platform;
    // The stores already exist in the Program; the world coordinates are fixed by the Screen.
    platform.screen.selectPages(0, 0);
    platform.screen.clearScreen();
    platform.random.seedRandom(platform.clock.secondsSinceMidnight());
    // A fresh record: every rule and the sound on, and the default falling delay.
    program.settings = Settings{};
    platform.screen.printText(23, 1, "Please Wait.....");
    buildGlyphAtlas(platform.screen, platform.commandRunner, program.glyphAtlas);
    buildDigitClips(platform.screen, platform.commandRunner, program.digitClips);
    showTitleScreen(program);
    runMainMenu(program);
}

}  // namespace quorvel
