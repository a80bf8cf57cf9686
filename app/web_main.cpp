// The game in a browser page: the program runs on the page's services until it ends, and the page
// then offers to start it again. The session is recorded from its first tick, so the page can
// share or save it at any time, also once the program has ended. An address with a "#replay="
// fragment plays that recording first, and the player takes over at its end.
#include <memory>

#include "app/run_program.h"
#include "backends/web/web_machine.h"
#include "realtime/recording_log.h"

int main() {
    static std::unique_ptr<quorvel::realtime::RecordingLog> log;
    std::unique_ptr<quorvel::web::WebMachine> machine;
    const int status = quorvel::reportingFailures([&] {
        machine = quorvel::web::startPage(log);
        if (!machine->core.replay)
            return quorvel::runProgram(machine->platform());
        return quorvel::runProgram(machine->platform(),
                                   [&] { machine->core.replay->programEnded(); });
    });
    quorvel::web::endPage(machine.get(), status);
    return status;
}
