#include "screens/help_screen.h"

#include <array>

#include "assets/placed_text.h"
#include "program/program_drawing.h"
#include "screens/blue_backdrop.h"
#include "screens/help_pages.h"
#include "services/idle_poll.h"
#include "services/key_codes.h"

namespace quorvel {

namespace {

// Both headings are centred: x = 321 - 5 x their number of characters.
constexpr std::array<PlacedText, 2> MenuHeadings{{
    {"Quorvel Version 1.00", 221, 11},
    {"Instructions And Information", 181, 26},
}};
constexpr PlacedText MenuPrompt{"Choose An Option, Or Press ESC To Return To Main Menu.....", 11,
                                331};
constexpr int FirstMenuLineY = 51;
constexpr int MenuLineSpacing = 15;

constexpr int TextX = 11;
constexpr int PageTitleY = 11;
constexpr PlacedText PagePrompt{"Press Any Key To Return To Previous Screen.....", 11, 331};

void drawTopicMenu(Program& program) {
    fillBlueBackdrop(program.platform.screen);
    drawPlacedTexts(program, MenuHeadings);
    int y = FirstMenuLineY;
    for (const HelpPage& page : HelpPages) {
        drawGlyphText(program, page.menuLine, TextX, y);
        y += MenuLineSpacing;
    }
    drawGlyphText(program, MenuPrompt.text, MenuPrompt.x, MenuPrompt.y);
}

void showPage(Program& program, const HelpPage& page) {
    fillBlueBackdrop(program.platform.screen);
    drawGlyphText(program, page.title, TextX, PageTitleY);
    for (const HelpLine& line : page.body)
        drawGlyphText(program, line.text, TextX, line.y);
    drawGlyphText(program, PagePrompt.text, PagePrompt.x, PagePrompt.y);
    // Any key leaves the page, a digit included; polling takes an extended key whole.
    while (pollKeyIdly(program.platform).empty()) {
    }
}

const HelpPage* pageFor(char key) {
    for (const HelpPage& page : HelpPages) {
        if (page.key == key)
            return &page;
    }
    return nullptr;
}

}  // namespace

void showHelp(Program& program) {
    for (;;) {
        // The menu is drawn whole every time, after a page and after a key without meaning.
        drawTopicMenu(program);
        const std::string key = program.platform.keyboard.waitKey();
        if (key == keys::EscapeKey)
            return;
        if (key.size() != 1)
            continue;
        if (const HelpPage* page = pageFor(key[0]))
            showPage(program, *page);
    }
}

}  // namespace quorvel
