/*
 * Wires a program to a headless machine through a keyboard and a printer that report to the test
 * before passing work on. The program keeps using both wrappers, so they are declared, and
 * therefore constructed, before it.
 */
#include "tests/screens/screen_run.h"

namespace quorvel::testing {

namespace {

Program watchedProgram(headless::HeadlessMachine& machine, Keyboard& keyboard, Printer& printer) {
    Platform platform = machine.platform();
    return Program(Platform{platform.screen, keyboard, platform.clock, platform.random,
                            platform.speaker, printer, platform.commandRunner});
}

}  // namespace

ScreenRun::ScreenRun(std::string_view script)
    : test(script),
      keyboard_(test.machine->keyboard,
                [this](bool waiting) {
                    PageScreen& screen = test.machine->screen;
                    const auto page = screen.shownPixels();
                    reads.push_back({waiting, std::vector<Colour>(page.begin(), page.end())});
                    if (smearAfterRead) {
                        // Selecting the shown page for drawing too makes the fill land on the page
                        // just noted, not on a hidden one.
                        screen.selectPages(screen.shownPage(), screen.shownPage());
                        screen.fillBox(1, 1, ScreenWidth, ScreenHeight, 4);
                    }
                }),
      printer_(*this),
      program(watchedProgram(*test.machine, keyboard_, printer_)) {
    fillSyntheticAssets(program);
}

void ScreenRun::WatchingPrinter::printLine(std::string_view text) {
    if (run_.beforePrint)
        run_.beforePrint(text);
    run_.test.machine->printer.printLine(text);
}

}  // namespace quorvel::testing
