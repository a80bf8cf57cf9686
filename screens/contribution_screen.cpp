/*
 * Draws a fixed page of text once, then loops on the keyboard, printing a form on request until
 * ESC returns to the caller. The page is never redrawn inside the loop, so whatever a key draws
 * there has to be wiped again before the next wait.
 */
#include "screens/contribution_screen.h"

#include "program/program_drawing.h"
#include "screens/blue_backdrop.h"
#include "screens/contribution_form.h"
#include "services/key_codes.h"

namespace quorvel {

// The first paragraph keeps within 60 characters and every other line within 62, so each ends
// by x 630.
const std::array<PlacedText, 16> ContributionScreenLines{{
    {"Thank you for deciding to send Kelvanware a contribution! If", 11, 11},
    {"you have a printer, make sure it is on-line and press P to", 11, 26},
    {"print a contribution form. If you have no printer, please", 11, 41},
    {"send your contribution with a piece of paper that states:", 11, 56},
    {"- Your name", 11, 71},
    {"- Your address", 11, 86},
    {"- Your telephone number", 11, 101},
    {"- The amount of your contribution", 11, 116},
    {"- Where you obtained this program", 11, 131},
    {"If you got Quorvel from a BBS, please state the name and the", 11, 161},
    {"brief location of the BBS. If you got it from a shareware disk", 11, 176},
    {"vendor instead, please state the name and the address of the", 11, 191},
    {"vendor.", 11, 206},
    {"Thank you once again for contributing to Quorvel!", 11, 231},
    {"", 11, 261},
    {"Press P To Print Form Or ESC To Go Back To Main Menu.....", 11, 331},
}};

namespace {

constexpr PlacedText Printing{"Printing.....", 11, 261};
// Thirteen blanks, one for each character of the notice, at the same x and y. A longer notice
// needs as many more blanks here, or its tail stays on the page.
constexpr PlacedText PrintingWiped{"             ", 11, 261};

}  // namespace

void showContribution(Program& program) {
    // The fill covers the whole page, so nothing of the menu needs clearing first.
    fillBlueBackdrop(program.platform.screen);
    drawPlacedTexts(program, ContributionScreenLines);
    for (;;) {
        const std::string key = program.platform.keyboard.waitKey();
        if (key == keys::EscapeKey)
            return;
        // Both cases are accepted; a key other than these and ESC changes nothing and the loop
        // waits again.
        if (key == "P" || key == "p") {
            drawPlacedText(program, Printing);
            // The notice is drawn before this call and wiped after it returns, so each further P
            // prints another form.
            printContributionForm(program.platform.printer);
            drawPlacedText(program, PrintingWiped);
        }
    }
}

}  // namespace quorvel
