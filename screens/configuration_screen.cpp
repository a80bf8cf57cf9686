#include "screens/configuration_screen.h"

#include <array>
#include <string>

#include "assets/placed_text.h"
#include "program/program_drawing.h"
#include "screens/blue_backdrop.h"
#include "screens/setting_texts.h"
#include "services/key_codes.h"

namespace quorvel {

namespace {

// One line of the screen that shows a setting: the key that changes it, its label, how its
// value reads and what the key does to it. Every label is padded to 31 characters so that its
// dash ends at x 320 and the value stands one empty cell further on.
struct ConfigurationItem {
    char key;
    PlacedText label;
    std::string (*valueText)(const Settings&);
    void (*change)(Settings&);
};

template <int Rule>
std::string ruleText(const Settings& settings) {
    return std::string(switchText(settings.ruleApplies(Rule)));
}

template <int Rule>
void switchRule(Settings& settings) {
    toggleRule(settings, Rule);
}

constexpr std::array<ConfigurationItem, 6> Items{{
    {'1', {"(1) Three Consecutive Numbers -", 11, 51}, ruleText<1>, switchRule<1>},
    {'2', {"(2) Three Even Numbers        -", 11, 61}, ruleText<2>, switchRule<2>},
    {'3', {"(3) Three Odd Numbers         -", 11, 71}, ruleText<3>, switchRule<3>},
    {'4', {"(4) Three Same Numbers        -", 11, 81}, ruleText<4>, switchRule<4>},
    {'5',
     {"(5) Falling Time Delay        -", 11, 111},
     [](const Settings& settings) { return fallDelayText(settings.fallDelay); },
     advanceFallDelay},
    {'6',
     {"(6) Sound Effects             -", 11, 121},
     [](const Settings& settings) { return std::string(switchText(settings.soundOn())); },
     toggleSound},
}};

constexpr int ValueX = 331;

constexpr std::array<PlacedText, 5> Headings{{
    {"Quorvel 1.00 - Configuration", 181, 11},
    {"Elimination Rules :", 11, 41},
    {"Miscellaneous Settings", 11, 101},
    {"Press ESC To Go Back To Main Menu", 11, 311},
    {"Choose Item To Change.....", 11, 321},
}};

void drawValues(Program& program) {
    for (const ConfigurationItem& item : Items)
        drawGlyphText(program, item.valueText(program.settings), ValueX, item.label.y);
}

}  // namespace

void showConfiguration(Program& program) {
    Screen& screen = program.platform.screen;
    screen.clearScreen();
    fillBlueBackdrop(screen);
    drawPlacedTexts(program, Headings);
    for (const ConfigurationItem& item : Items)
        drawPlacedText(program, item.label);
    for (;;) {
        // Every value is redrawn after every key, changed or not; the labels stay as drawn.
        drawValues(program);
        const std::string key = program.platform.keyboard.waitKey();
        if (key == keys::EscapeKey)
            return;
        for (const ConfigurationItem& item : Items) {
            if (key.size() == 1 && key[0] == item.key)
                item.change(program.settings);
        }
    }
}

}  // namespace quorvel
