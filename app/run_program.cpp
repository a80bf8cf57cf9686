#include "app/run_program.h"

#include <cstdio>
#include <string>

#include "app/start_up.h"
#include "platform/program_end.h"
#include "stores/program.h"

namespace quorvel {

int reportingFailures(const std::function<int()>& step) {
    try {
        return step();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const FatalError& failure) {
        // One write, as printf would make, without bringing printf into the page.
        std::fputs(("quorvel: " + std::string(failure.what()) + "\n").c_str(), stderr);
        return 1;
    }
}

int runProgram(const Platform& platform) {
    return reportingFailures([&] {
        Program program(platform);
        startUp(program);
        return 0;
    });
}

}  // namespace quorvel
