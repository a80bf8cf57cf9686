// The game in a browser page: the program runs on the page's services until it ends, and the page
// then offers to start it again. The session is recorded from its first tick, so the page can
// share or save it at any time, also once the program has ended. An address with a "#replay="
// fragment plays that recording first; its own start time is the session's.
#include <memory>
#include <optional>

#include "app/run_program.h"
#include "platform/realtime/recording_log.h"
#include "platform/recording/recording_code.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_recording.h"
#include "platform/web/web_machine.h"

int main() {
    std::optional<quorvel::recording::Recording> replay;
    if (std::optional<std::string> code = quorvel::web::page::replayCode()) {
        try {
            replay = quorvel::recording::parseRecordingCode(*code);
        } catch (const quorvel::recording::RecordingError& error) {
            quorvel::web::page::refuseReplay(error.message);
            return 2;
        }
    }
    static std::unique_ptr<quorvel::realtime::RecordingLog> log;
    std::unique_ptr<quorvel::web::WebMachine> machine;
    const int status = quorvel::reportingFailures([&] {
        const long long startTick = replay ? replay->startTick : quorvel::web::pageStartTick();
        log = std::make_unique<quorvel::realtime::RecordingLog>(startTick);
        quorvel::web::keepSessionLog(log.get());
        machine = std::make_unique<quorvel::web::WebMachine>(startTick, *log);
        return quorvel::runProgram(machine->platform());
    });
    quorvel::web::endPage(machine.get(), status);
    return status;
}
