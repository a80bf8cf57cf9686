#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/queued_keyboard.h"
#include "program/program.h"
#include "services/key_source.h"
#include "tests/support/test_machine.h"

namespace quorvel::testing {

// Deals the given digits in turn, starting again from the first when they run out.
class DealingRandom final : public Random {
  public:
    explicit DealingRandom(std::vector<int> digits) : digits_(std::move(digits)) {}
    void seedRandom(float) override {}
    float nextRandom() override;
    // How many digits have been dealt so far: the number of the block now falling.
    int dealt() const { return dealt_; }

  private:
    std::vector<int> digits_;
    int dealt_ = 0;
};

// Keys a test presses go ahead of the script's; a hook sees every read before it happens.
class PlayerKeySource final : public KeySource {
  public:
    explicit PlayerKeySource(KeySource& inner) : inner_(inner) {}
    std::optional<std::string> takeKey(KeyWait wait) override;
    void press(std::string key) { pressed_.push_back(std::move(key)); }

    std::function<void(KeyWait)> beforeRead;
    std::vector<std::string>* log = nullptr;

  private:
    KeySource& inner_;
    std::vector<std::string> pressed_;
};

struct PlayedTone {
    int frequency;
    float duration;
    double tick;  // when it started, in clock ticks of the virtual timeline
};

class RecordingSpeaker final : public Speaker {
  public:
    RecordingSpeaker(Speaker& inner, const headless::VirtualTimeline& timeline)
        : inner_(inner), timeline_(timeline) {}
    void playTone(std::int16_t frequency, float durationTicks) override;

    std::vector<PlayedTone> tones;
    std::function<void(const PlayedTone&)> onTone;
    std::vector<std::string>* log = nullptr;

  private:
    Speaker& inner_;
    const headless::VirtualTimeline& timeline_;
};

class RecordingClock final : public Clock {
  public:
    explicit RecordingClock(Clock& inner) : inner_(inner) {}
    float secondsSinceMidnight() override;

    std::vector<std::string>* log = nullptr;

  private:
    Clock& inner_;
};

// A headless game with synthetic pictures, chosen digits and a player that acts at chosen
// moments. Virtual time runs for the given number of seconds of polling, then the script ends.
class GameHarness {
  public:
    explicit GameHarness(std::vector<int> digits, double seconds = 1000.0,
                         double startSeconds = 43200.0);

    // Runs startGame. True when it returned; false when the script ran out first.
    bool play();

    Program& program() { return *program_; }
    Tank& tank() { return program_->gameState.tank; }
    headless::VirtualTimeline& timeline() { return machine.machine->timeline; }
    const PageScreen& screen() const { return machine.machine->screen; }
    int block() const { return random.dealt(); }
    // Whether the last line of the end-of-game text stands on the screen.
    bool gameOverShown() const;
    // The fall ticks played, in clock ticks of the virtual timeline.
    std::vector<double> fallTicks() const;
    void quitNow();  // ESC, and ESC again at the pause prompt

    TestMachine machine;
    DealingRandom random;
    PlayerKeySource keys;
    QueuedKeyboard keyboard{keys};
    RecordingSpeaker speaker;
    RecordingClock clock;

    // Run once, at the first read of the keyboard after block n (from 1) has been dealt.
    std::map<int, std::function<void()>> atBlock;
    // Run before each read of the pause prompt that reaches the keyboard queue.
    std::function<void()> atPause;
    // Run once when the end-of-game text appears; by default presses ESC.
    std::function<void()> atGameOver;
    int pauseReads = 0;

  private:
    void beforeRead(KeyWait wait);

    std::unique_ptr<Program> program_;
    int lastBlock_ = 0;
    bool gameOverSeen_ = false;
};

// Fills a column's rows from..to with the digit.
void stack(Tank& tank, int column, int fromRow, int toRow, int digit);

// A page as a test expects it, painted pixel by pixel.
class ExpectedPage {
  public:
    explicit ExpectedPage(Colour background = 0);
    void box(int x1, int y1, int x2, int y2, Colour colour);
    void put(const Image& image, int x, int y, PutMode mode = PutMode::Copy);
    void text(const Program& program, std::string_view line, int x, int y);
    Colour at(int x, int y) const { return pixels[(y - 1) * ScreenWidth + (x - 1)]; }

    std::vector<Colour> pixels;
};

// The points of the page where the two differ, as "(x, y)" texts, at most a few.
std::vector<std::string> differences(const ExpectedPage& expected,
                                     std::span<const Colour, PageBytes> shown, int x1 = 1,
                                     int y1 = 1, int x2 = ScreenWidth, int y2 = ScreenHeight);

}  // namespace quorvel::testing
