// The window losing the keyboard pauses a game in play as if ESC were pressed, and nothing else:
// the keyboard tells play from the other places that poll by what the game did just before.
#include <gtest/gtest.h>

#include <functional>

#include "platform/desktop/desktop_machine.h"
#include "platform/desktop/paced_key_source.h"
#include "platform/desktop/program_timeline.h"
#include "platform/page_memory.h"
#include "platform/page_screen.h"

namespace quorvel::desktop {
namespace {

// Time passes only when waited for; the window loses the keyboard when told.
class QuietEvents final : public EventWaiter {
  public:
    explicit QuietEvents(KeyQueue& queue) : queue_(queue) {}
    long long now = 0;
    bool loseFocus = false;
    bool gainFocus = false;
    void handlePendingEvents() override {
        if (std::exchange(loseFocus, false))
            queue_.wantPause();
        if (std::exchange(gainFocus, false))
            queue_.forgetPause();
    }
    void waitForEvents(std::optional<long long> timeout) override {
        now += timeout.value_or(1'000'000'000);
        handlePendingEvents();
    }

  private:
    KeyQueue& queue_;
};

struct Machine {
    Machine() { keys.watchScreen(screen); }
    PageMemory memory;
    PageScreen screen{memory};
    KeyQueue queue;
    QuietEvents events{queue};
    ProgramTimeline timeline{1000, [this] { return events.now; }};
    PacedKeySource keys{timeline, queue, events, nullptr};
    PacedClock clock{timeline, events, &keys};
};

TEST(FocusPause, OnlyAPollRightAfterTheFallingLoopsClockReadingBecomesAnEsc) {
    struct Case {
        const char* what;
        std::function<void(Machine&)> beforePoll;
        bool paused;
    } cases[] = {
        {"the falling loop: the clock, then the poll",
         [](Machine& m) { m.clock.secondsSinceMidnight(); }, true},
        {"the title after start-up read the clock and drew",
         [](Machine& m) {
             m.clock.secondsSinceMidnight();
             m.screen.fillBox(1, 1, 10, 10, 1);
         },
         false},
        {"the game-over prompt after the last step's tick",
         [](Machine& m) {
             m.clock.secondsSinceMidnight();
             m.keys.noteTone();
         },
         false},
        {"a prompt that polls without reading the clock", [](Machine&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        machine.keys.takeKey(KeyWait::Poll);  // whatever came before
        machine.events.loseFocus = true;
        c.beforePoll(machine);
        const std::optional<std::string> key = machine.keys.takeKey(KeyWait::Poll);
        EXPECT_EQ(key == std::optional<std::string>("\x1b"), c.paused);
        // A pause not yet taken comes when the game is in play, once only.
        machine.clock.secondsSinceMidnight();
        EXPECT_EQ(machine.keys.takeKey(KeyWait::Poll) == std::optional<std::string>("\x1b"),
                  !c.paused);
        machine.clock.secondsSinceMidnight();
        EXPECT_EQ(machine.keys.takeKey(KeyWait::Poll), std::nullopt);
    }
}

TEST(FocusPause, AWindowThatHasTheKeyboardAgainBeforePlayIsNotPaused) {
    Machine machine;
    machine.events.loseFocus = true;
    machine.keys.takeKey(KeyWait::Poll);  // a prompt
    machine.events.gainFocus = true;
    machine.clock.secondsSinceMidnight();
    EXPECT_EQ(machine.keys.takeKey(KeyWait::Poll), std::nullopt);
}

TEST(FocusPause, AMenuWaitingForAKeyIsNotPaused) {
    Machine machine;
    machine.clock.secondsSinceMidnight();
    machine.events.loseFocus = true;
    machine.queue.push("5", false);
    EXPECT_EQ(machine.keys.takeKey(KeyWait::Block), std::optional<std::string>("5"));
}

}  // namespace
}  // namespace quorvel::desktop
