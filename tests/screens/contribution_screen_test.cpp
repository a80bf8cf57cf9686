/*
 * Checks the contribution screen and the paper form it prints. The first test checks a few lines
 * of a form built here from layout rules, the second checks the table of placed text by itself,
 * and the last runs the screen on scripted keys. That run compares the pixels shown at each key
 * read with a page drawn from the same table, and the printer's output with the form built here. A
 * wrong position in the table is therefore caught by the second test, not by the pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/contribution_screen.h"
#include "screens/kelvanware_address.h"
#include "tests/screens/expected_page.h"
#include "tests/screens/screen_run.h"

namespace quorvel {
namespace {

using testing::Area;
using testing::differencesIn;
using testing::drawableText;
using testing::ExpectedPage;
using testing::readFile;
using testing::ScreenRun;
using testing::WholePage;

// The form as its layout rules describe it, built here independently of the program's table.
std::string expectedForm() {
    constexpr std::size_t RuleEnd = 59;  // every writing rule ends in column 59
    // Pads but never shortens: a label longer than the width keeps its full text, and whatever
    // follows it moves right.
    auto padded = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    // The start must not be longer than RuleEnd, because the unsigned subtraction would wrap round
    // to a huge length. A contributor line starts with 15 + 2 = 17 characters and so gets 42
    // underscores.
    auto ruled = [&](const std::string& start) {
        return start + std::string(RuleEnd - start.size(), '_');
    };
    auto contributor = [&](const char* label) { return ruled(padded(label, 15) + ": "); };
    auto detail = [&](const char* label) {
        return ruled(padded("     " + std::string(label), 20) + ": ");
    };
    const std::string box = "[  ]";
    // A check box in column 12, and for two-choice lines a second in column 26.
    auto choices = [&](const char* label, const char* first, const char* second) {
        // For "U.S." this gives 11 + 4 + 1 + 4 = 20 characters, which the padding to 25 extends so
        // that the second box starts in column 26.
        std::string line = padded(label, 9) + ": " + box + " " + first;
        return padded(line, 25) + box + " " + second;
    };

    std::vector<std::string> lines{"Quorvel Version 1.00 - Contribution Form",
                                   "Please Print Clearly", "", "Contributor's Information:", ""};
    for (const char* label : {"Name", "Address", "City", "State/Prov.", "Country", "ZIP/Postal"}) {
        lines.push_back(contributor(label));
        lines.push_back("");
    }
    const std::vector<std::string> rest{
        "Source Of Program:",
        "",
        box + " BBS",
        "",
        detail("Name Of BBS"),
        "",
        detail("Brief Location"),
        "",
        box + " Shareware Disk Vendor",
        "",
        detail("Name Of Vendor"),
        "",
        detail("Address"),
        "",
        ruled(std::string(22, ' ')),
        "",
        box + " Other",
        "",
        detail("Please Specify"),
        "",
        "Contribution Information:",
        "",
        ruled(padded("Amount", 9) + ": "),
        "",
        choices("Currency", "U.S.", "Canadian"),
        "",
        choices("Method", "Cash", "Cheque On Canadian Bank"),
        "",
        std::string(11, ' ') + box + " Money Order",
        "",
        "Thank You For Contributing! Your Contribution Will Be Greatly Appreciated!",
        "",
        "Please Mail To :",
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    for (std::string_view line : PayeeAddress)
        lines.emplace_back(line);
    lines.push_back("\f");
    // The 5 heading lines, 12 contributor lines, 33 in rest and the form feed make 51, so the
    // address has to supply four. EXPECT is used because the fatal ASSERT macros do not compile in
    // a function that returns a value.
    EXPECT_EQ(lines.size(), 55u);

    std::string form;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 74u) << line;
        form += line + "\r\n";
    }
    return form;
}

TEST(ContributionFormTest, TheLayoutRulesGiveTheKnownLines) {
    // A few lines written out in full, so that the rules above are checked too.
    const std::string form = expectedForm();
    // The line breaks at both ends of the searched text pin down the whole line: a rule one
    // underscore too long or too short is not found.
    EXPECT_NE(form.find("\r\nName           : ______________________________________"
                        "____\r\n"),
              std::string::npos);
    EXPECT_NE(form.find("\r\n     Name Of BBS    : _____________________________________\r\n"),
              std::string::npos);
    EXPECT_NE(form.find("\r\nCurrency : [  ] U.S.     [  ] Canadian\r\n"), std::string::npos);
    EXPECT_NE(form.find("\r\nMethod   : [  ] Cash     [  ] Cheque On Canadian Bank\r\n"),
              std::string::npos);
    EXPECT_EQ(form.substr(form.size() - 3), "\f\r\n");
}

// The expected y of each line: nine rows 15 pixels apart, four more from 161, then single lines at
// 231, 261 and 331.
const std::array<int, 16> LineY{11,  26,  41,  56,  71,  86,  101, 116,
                                131, 161, 176, 191, 206, 231, 261, 331};

TEST(ContributionScreenTest, TextFitsItsPlacesWidthsAndCharacters) {
    // Fatal, because the loop and the fixed indexes below would read past the end of a shorter
    // table.
    ASSERT_EQ(ContributionScreenLines.size(), LineY.size());
    for (std::size_t i = 0; i < LineY.size(); ++i) {
        const PlacedText& line = ContributionScreenLines[i];
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.x, 11);
        EXPECT_EQ(line.y, LineY[i]);
        // Characters are ten pixels wide, so 62 of them from x 11 end at x 630, inside the
        // 640-pixel page.
        EXPECT_LE(line.text.size(), i < 4 ? 60u : 62u);
        EXPECT_TRUE(drawableText(line.text));
        // Every line has words in it except the status line at y 261.
        EXPECT_EQ(line.text.empty(), line.y == 261);
    }
    for (std::size_t i = 4; i < 9; ++i)
        EXPECT_EQ(ContributionScreenLines[i].text.substr(0, 2), "- ");
    EXPECT_EQ(ContributionScreenLines[12].text.find(' '), std::string_view::npos)
        << "the second paragraph ends in a single word";
    EXPECT_EQ(ContributionScreenLines[15].text,
              "Press P To Print Form Or ESC To Go Back To Main Menu.....");
    bool namesMaker = false;
    for (std::size_t i = 0; i < 4; ++i)
        namesMaker |= ContributionScreenLines[i].text.find(MakerName) != std::string_view::npos;
    EXPECT_TRUE(namesMaker);
}

// The status line is empty in the table, so its row stays plain background here, as it must look
// whenever nothing is being printed.
ExpectedPage expectedScreen(const Program& program) {
    ExpectedPage page;
    page.fill(1, 1, 640, 350, 1);
    for (const PlacedText& line : ContributionScreenLines)
        page.text(program.glyphAtlas, line.text, 11, line.y);
    return page;
}

constexpr Area StatusLine{11, 261, 640, 270};

TEST(ContributionScreenTest, PrintsWholeFormsOnPOnlyAndShowsThePrintingStatusMeanwhile) {
    struct Case {
        const char* keys;
        int forms;
    };
    const Case cases[] = {
        {"P ESC", 1},   {"p ESC", 1},
        {"P p ESC", 2},  // two forms, one after the other in the same run
        {"ESC", 0},     {"Q 1 ENTER LEFT ESC", 0},
    };
    const std::string form = expectedForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScreenRun run(std::string("key ") + c.keys + "\n");
        // Needs no background fill: the 13 characters take up x 11 to 140, and only that strip is
        // compared with this page.
        ExpectedPage printing;
        printing.text(run.program.glyphAtlas, "Printing.....", 11, 261);
        std::size_t printed = 0;
        run.beforePrint = [&](std::string_view) {
            ++printed;
            // "Printing....." stands alone on its line for as long as any line is printed.
            const std::vector<Colour> now(run.test.machine->screen.shownPixels().begin(),
                                          run.test.machine->screen.shownPixels().end());
            EXPECT_EQ(differencesIn(now, printing.pixels, {11, 261, 140, 270}), 0u);
            EXPECT_EQ(differencesIn(now, expectedScreen(run.program).pixels, {141, 261, 640, 270}),
                      0u);
        };
        run.test.machine->screen.fillBox(1, 1, 640, 350, 9);  // the fill must cover everything
        showContribution(run.program);

        std::string expected;
        for (int i = 0; i < c.forms; ++i)
            expected += form;
        EXPECT_EQ(readFile(run.test.printerPath), expected);
        // One call for each of the 55 lines, the form feed included, so two forms make 110.
        EXPECT_EQ(printed, 55u * c.forms);
        // Before and after printing, and after keys that do nothing, the screen is the same.
        const ExpectedPage screen = expectedScreen(run.program);
        for (std::size_t read = 0; read < run.reads.size(); ++read)
            EXPECT_EQ(differencesIn(run.shown(read), screen.pixels, WholePage), 0u) << read;
        // shown(0) throws when no key was read, so a run without reads cannot pass by way of the
        // empty loop above.
        EXPECT_EQ(differencesIn(run.shown(0), screen.pixels, StatusLine), 0u);
    }
}

}  // namespace
}  // namespace quorvel
