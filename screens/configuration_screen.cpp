#include "screens/configuration_screen.h"

#include <array>

#include "app/program.h"
#include "assets/placed_text.h"
#include "screens/blue_backdrop.h"
#include "screens/setting_texts.h"

namespace quorvel {

namespace {

// The labels are padded to 31 characters so that every dash ends at x 320 and the values line
// up one empty cell further on.
constexpr std::array<PlacedText, 11> FixedTexts{{
    {"Quorvel 1.00 - Configuration", 181, 11},
    {"Elimination Rules :", 11, 41},
    {"(1) Three Consecutive Numbers -", 11, 51},
    {"(2) Three Even Numbers        -", 11, 61},
    {"(3) Three Odd Numbers         -", 11, 71},
    {"(4) Three Same Numbers        -", 11, 81},
    {"Miscellaneous Settings", 11, 101},
    {"(5) Falling Time Delay        -", 11, 111},
    {"(6) Sound Effects             -", 11, 121},
    {"Press ESC To Go Back To Main Menu", 11, 311},
    {"Choose Item To Change.....", 11, 321},
}};

constexpr int ValueX = 331;
constexpr std::array<int, 4> RuleValueY{51, 61, 71, 81};
constexpr int FallDelayValueY = 111;
constexpr int SoundValueY = 121;

constexpr char Escape = 27;

void drawValues(Program& program) {
    const Settings& settings = program.settings;
    for (int rule = 1; rule <= 4; ++rule) {
        drawGlyphText(program, switchText(settings.ruleApplies(rule)), ValueX,
                      RuleValueY[rule - 1]);
    }
    drawGlyphText(program, switchText(settings.soundOn()), ValueX, SoundValueY);
    drawGlyphText(program, fallDelayText(settings.fallDelay), ValueX, FallDelayValueY);
}

void changeSetting(Settings& settings, char key) {
    if (key >= '1' && key <= '4') {
        toggleRule(settings, key - '0');
    } else if (key == '5') {
        advanceFallDelay(settings);
    } else if (key == '6') {
        toggleSound(settings);
    }
}

}  // namespace

void showConfiguration(Program& program) {
    Screen& screen = program.platform.screen;
    screen.clearScreen();
    fillBlueBackdrop(screen);
    drawPlacedTexts(program, FixedTexts);
    for (;;) {
        // Every value is redrawn after every key, changed or not; the labels stay as drawn.
        drawValues(program);
        const std::string key = program.platform.keyboard.waitKey();
        if (key.size() == 1 && key[0] == Escape)
            return;
        if (key.size() == 1)
            changeSetting(program.settings, key[0]);
    }
}

}  // namespace quorvel
