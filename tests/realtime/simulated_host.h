#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "realtime/host.h"
#include "realtime/key_queue.h"
#include "services/program_end.h"

namespace quorvel::realtime::testing {

constexpr long long Millisecond = 1'000'000;
constexpr long long Second = 1000 * Millisecond;

// A backend whose monotonic clock only moves when it sleeps, with key presses that come at set
// moments on it. It counts its sleeps and calls back at every present. A sleep with no end and no
// key left to come is a hang, unless the test asks for it to end the program.
class SimulatedHost final : public Host {
  public:
    // A press of no key is another event of the window, such as losing the keyboard: it ends a
    // sleep as a key does, and calls onOtherEvent.
    struct Press {
        long long at;
        std::string key;
    };
    explicit SimulatedHost(KeyQueue& queue, std::vector<Press> presses = {})
        : queue_(queue), presses_(std::move(presses)) {}

    static constexpr long long StartNow = 7 * Second;
    long long now = StartNow;
    int sleeps = 0;
    // Sleeps with no end, until an event.
    int endlessSleeps = 0;
    int presents = 0;
    // An endless sleep with no key left to come ends the program as a closed window does.
    bool endWhenPressesRunOut = false;
    // Called before the events are taken, e.g. to lose the keyboard.
    std::function<void()> beforeEvents;
    std::function<void()> onPresent;
    std::function<void()> onOtherEvent;
    // Whether a present would show something new; without it, always.
    std::function<bool()> pictureWaitingCheck;

    void takeEvents() override {
        if (beforeEvents)
            beforeEvents();
        for (; next_ < presses_.size() && presses_[next_].at <= now; ++next_) {
            if (!presses_[next_].key.empty())
                queue_.push(presses_[next_].key, false);
            else if (onOtherEvent)
                onOtherEvent();
        }
    }
    std::optional<long long> present(bool) override {
        ++presents;
        if (onPresent)
            onPresent();
        return std::nullopt;
    }
    bool pictureWaiting() const override { return !pictureWaitingCheck || pictureWaitingCheck(); }
    void sleep(std::optional<long long> timeout) override {
        ++sleeps;
        endlessSleeps += !timeout;
        const bool pressComes =
            next_ < presses_.size() && (!timeout || presses_[next_].at <= now + *timeout);
        if (pressComes) {
            now = std::max(now, presses_[next_].at);
        } else if (timeout) {
            now += *timeout;
        } else if (endWhenPressesRunOut) {
            throw ProgramEnd{0};
        } else {
            throw std::runtime_error("a blocking read with no key left to come");
        }
        takeEvents();
    }

  private:
    KeyQueue& queue_;
    std::vector<Press> presses_;
    std::size_t next_ = 0;
};

}  // namespace quorvel::realtime::testing
