/*
 * Runs a program from title screen to exit status, turning exceptions into that status. When a
 * replay hands over, a second program is built on the same platform and takes its place.
 */
#include "app/run_program.h"

#include "app/error_line.h"
#include "app/start_up.h"
#include "program/program.h"
#include "services/program_end.h"

namespace quorvel {

int reportingFailures(const std::function<int()>& step) {
    try {
        return step();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const FatalError& failure) {
        printErrorLine(std::string("quorvel: ") + failure.what());
        return 1;
    }
}

int runProgram(const Platform& platform, const std::function<void()>& beforeOwnEnd) {
    return reportingFailures([&] {
        Program program(platform);
        // Stays false when the hand-over interrupts preparation, so half-built pictures are never
        // taken over.
        bool prepared = false;
        try {
            prepareProgram(program);
            prepared = true;
            runFromTitle(program);
            // Called inside the try because it may throw HandOverToPlayer as well.
            if (beforeOwnEnd)
                beforeOwnEnd();
            return 0;
        } catch (const HandOverToPlayer&) {
        }
        // Whatever the replayed game was doing is dropped with its program.
        Program live(platform);
        startAfterReplay(live, prepared ? &program : nullptr);
        return 0;
    });
}

}  // namespace quorvel
