// The game in a browser page: the program runs on the page's services until it ends, and the page
// then offers to start it again.
#include <memory>

#include "app/run_program.h"
#include "platform/web/web_machine.h"

int main() {
    std::unique_ptr<quorvel::web::WebMachine> machine;
    const int status = quorvel::reportingFailures([&] {
        machine = std::make_unique<quorvel::web::WebMachine>(quorvel::web::pageStartTick());
        return quorvel::runProgram(machine->platform());
    });
    quorvel::web::endPage(machine.get(), status);
    return status;
}
