#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "screens/help_pages.h"
#include "screens/help_screen.h"
#include "screens/kelvanware_address.h"
#include "tests/screens/expected_page.h"
#include "tests/screens/screen_run.h"

namespace quorvel {
namespace {

using testing::differencesIn;
using testing::drawableText;
using testing::ExpectedPage;
using testing::ScreenRun;
using testing::WholePage;

// A run of lines 15 pixels apart starting at firstY.
struct Paragraph {
    int firstY;
    int lines;
};

struct PageLayout {
    char key;
    std::string_view menuLine;
    std::string_view title;
    std::vector<Paragraph> paragraphs;
};

const std::array<PageLayout, 10> Layouts{{
    {'1', "(1) What Is Quorvel Version 1.00?", "What Is Quorvel Version 1.00?", {{41, 6}}},
    {'2',
     "(2) How To Play the Game?",
     "How To Play Quorvel Version 1.00?",
     {{41, 6}, {146, 7}, {266, 3}}},
    {'3',
     "(3) How Is Score Calculated?",
     "How Is Score Calculated?",
     {{41, 2}, {86, 4}, {161, 4}, {231, 1}}},
    {'4', "(4) How To Configure The Game?", "How To Configure Quorvel Version 1.00?", {{41, 10}}},
    {'5', "(5) Contributions - Why?", "Contributions - Why?", {{41, 9}, {191, 4}}},
    {'6',
     "(6) Contributions - What Do I Get?",
     "Contributions - What Do I Get?",
     {{41, 3}, {101, 14}}},
    {'7',
     "(7) Contributions - How And Where?",
     "Contributions - How And Where?",
     {{41, 5}, {131, 4}, {206, 1}, {236, 1}, {266, 1}}},
    {'8',
     "(8) Distributing Quorvel Version 1.00",
     "Distributing Quorvel Version 1.00",
     {{41, 5}, {131, 3}, {191, 2}}},
    {'9', "(9) Questions And Comments", "Questions And Comments", {{41, 5}, {131, 2}, {176, 5}}},
    {'0', "(0) Disclaimar", "Disclaimar", {{41, 5}}},
}};

const HelpPage& pageFor(char key) {
    for (const HelpPage& page : HelpPages) {
        if (page.key == key)
            return page;
    }
    throw std::out_of_range("no help page");
}

TEST(HelpPagesTest, KeysTitlesAndLinePositionsFollowTheLayout) {
    ASSERT_EQ(HelpPages.size(), Layouts.size());
    for (std::size_t i = 0; i < Layouts.size(); ++i) {
        const PageLayout& layout = Layouts[i];
        const HelpPage& page = HelpPages[i];
        SCOPED_TRACE(layout.key);
        EXPECT_EQ(page.key, layout.key);
        EXPECT_EQ(page.menuLine, layout.menuLine);
        EXPECT_EQ(page.title, layout.title);
        std::vector<int> ys;
        for (const Paragraph& paragraph : layout.paragraphs)
            for (int line = 0; line < paragraph.lines; ++line)
                ys.push_back(paragraph.firstY + 15 * line);
        ASSERT_EQ(page.body.size(), ys.size());
        for (std::size_t line = 0; line < ys.size(); ++line)
            EXPECT_EQ(page.body[line].y, ys[line]) << page.body[line].text;
    }
}

TEST(HelpPagesTest, EveryLineFitsTheScreenAndHasImagesForAllItsCharacters) {
    for (const HelpPage& page : HelpPages) {
        std::vector<std::string_view> lines{page.menuLine, page.title};
        for (const HelpLine& line : page.body)
            lines.push_back(line.text);
        for (std::string_view line : lines) {
            EXPECT_LE(line.size(), 63u) << line;
            EXPECT_TRUE(drawableText(line)) << line;
        }
        // A line that is nothing but blanks would leave a gap in its paragraph.
        for (const HelpLine& line : page.body)
            EXPECT_NE(line.text.find_first_not_of(' '), std::string_view::npos) << page.key;
    }
}

TEST(HelpPagesTest, TablesListsAndAddressesAreLaidOutAsTheirPagesSay) {
    // Page 3: the four scoring rows have their colons at x 311, the 31st character.
    const HelpPage& score = pageFor('3');
    for (std::size_t row = 2; row < 6; ++row) {
        EXPECT_EQ(score.body[row].text.find(':'), 30u) << score.body[row].text;
    }
    // Page 6: five items from y 101, each a "- " heading and one to three lines indented by two.
    const HelpPage& benefits = pageFor('6');
    int headings = 0;
    int sinceHeading = 0;
    for (std::size_t line = 3; line < benefits.body.size(); ++line) {
        std::string_view text = benefits.body[line].text;
        if (text.substr(0, 2) == "- ") {
            EXPECT_TRUE(headings == 0 || (sinceHeading >= 1 && sinceHeading <= 3)) << text;
            ++headings;
            sinceHeading = 0;
        } else {
            EXPECT_EQ(text.substr(0, 2), "  ") << text;
            EXPECT_NE(text[2], ' ') << text;
            ++sinceHeading;
        }
    }
    EXPECT_EQ(headings, 5);
    EXPECT_TRUE(sinceHeading >= 1 && sinceHeading <= 3);
    // Page 8: two rules, the second running on to a line indented by two.
    const HelpPage& terms = pageFor('8');
    EXPECT_EQ(terms.body[5].text.substr(0, 2), "- ");
    EXPECT_EQ(terms.body[6].text.substr(0, 2), "- ");
    EXPECT_EQ(terms.body[7].text.substr(0, 3).find_first_not_of(' '), 2u);
    // Pages 7 and 9 give the payee's address, indented to x 211 on page 7 only.
    for (std::size_t line = 0; line < PayeeAddress.size(); ++line) {
        EXPECT_EQ(pageFor('7').body[5 + line].text,
                  std::string(20, ' ') + std::string(PayeeAddress[line]));
        EXPECT_EQ(pageFor('9').body[8 + line].text, PayeeAddress[line]);
    }
    EXPECT_NE(pageFor('7').body[9].text.find(MakerName), std::string_view::npos)
        << "the payee line names the maker";
}

ExpectedPage expectedTopicMenu(const Program& program) {
    const GlyphAtlas& atlas = program.glyphAtlas;
    ExpectedPage page;
    page.fill(1, 1, 640, 350, 1);
    page.text(atlas, "Quorvel Version 1.00", 221, 11);
    page.text(atlas, "Instructions And Information", 181, 26);
    for (std::size_t i = 0; i < Layouts.size(); ++i)
        page.text(atlas, Layouts[i].menuLine, 11, 51 + 15 * static_cast<int>(i));
    page.text(atlas, "Choose An Option, Or Press ESC To Return To Main Menu.....", 11, 331);
    return page;
}

ExpectedPage expectedPage(const Program& program, const HelpPage& help) {
    const GlyphAtlas& atlas = program.glyphAtlas;
    ExpectedPage page;
    page.fill(1, 1, 640, 350, 1);
    page.text(atlas, help.title, 11, 11);
    for (const HelpLine& line : help.body)
        page.text(atlas, line.text, 11, line.y);
    page.text(atlas, "Press Any Key To Return To Previous Screen.....", 11, 331);
    return page;
}

// What each key read should see: the topic menu (waiting) or a page (polling).
struct Seen {
    bool menu;
    char page;
};

void expectSequence(const ScreenRun& run, const std::vector<Seen>& sequence) {
    ASSERT_EQ(run.reads.size(), sequence.size());
    const ExpectedPage menu = expectedTopicMenu(run.program);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.reads[i].waiting, sequence[i].menu);
        const ExpectedPage& expected =
            sequence[i].menu ? menu : expectedPage(run.program, pageFor(sequence[i].page));
        EXPECT_EQ(differencesIn(run.shown(i), expected.pixels, WholePage), 0u);
    }
}

TEST(HelpScreenTest, EveryTopicOpensItsPageAndAnyKeyThereLeadsBackToTheMenu) {
    // Each page is left with a different kind of key: a digit does not open its own page, ESC
    // does not leave help, and an arrow key is taken whole.
    ScreenRun run("key 1 5 2 x 3 ESC 4 LEFT 5 1 6 y 7 SPACE 8 9 9 0 0 F1 ESC z\n");
    run.smearAfterRead = true;  // so that each read sees only what was drawn since the last
    showHelp(run.program);
    std::vector<Seen> sequence;
    for (char key : std::string("1234567890")) {
        sequence.push_back({true, 0});
        sequence.push_back({false, key});
    }
    sequence.push_back({true, 0});
    expectSequence(run, sequence);
    EXPECT_EQ(run.program.platform.keyboard.waitKey(), "z") << "ESC in the menu returned at once";
}

TEST(HelpScreenTest, KeysWithoutMeaningRedrawTheMenuOncePerCharacter) {
    // An arrow key comes to waitKey as two characters, so the menu is drawn twice for it.
    ScreenRun run("key a SPACE LEFT ESC\n");
    run.smearAfterRead = true;
    showHelp(run.program);
    expectSequence(run, std::vector<Seen>(5, {true, 0}));
}

TEST(HelpScreenTest, KeysTypedAheadAtTheMainMenuAreTakenInOrder) {
    // "3" and "1" typed at once open page 1 straight away; ESC, ESC and 5 come only after it.
    ScreenRun run("key 3 1\nkey ESC ESC 5\n");
    runMainMenu(run.program);
    ASSERT_EQ(run.reads.size(), 5u);
    EXPECT_FALSE(run.reads[2].waiting);
    EXPECT_EQ(
        differencesIn(run.shown(2), expectedPage(run.program, pageFor('1')).pixels, WholePage), 0u);
    EXPECT_EQ(differencesIn(run.shown(3), expectedTopicMenu(run.program).pixels, WholePage), 0u);
}

}  // namespace
}  // namespace quorvel
