/*
 * Runs a whole game headlessly and lets a test steer it. The harness puts its own random source,
 * key source, speaker and clock between the Program and a scripted machine, and the last three
 * pass their calls on to the machine's own. Keyboard reads drive everything: beforeRead sees each
 * one first and fires the test's hooks, which may queue keys for that same read. ExpectedPage
 * paints a page independently of the screen, and differences compares the two.
 */
#include "tests/game/game_harness.h"

#include <cctype>
#include <cstdio>

#include "game/game_screen.h"
#include "rules/tank.h"
#include "services/program_end.h"

namespace quorvel::testing {

// Digit 3 gives 3.5 / 11, about 0.318, so scaling by 11 and truncating gives 3 again, with half a
// step to spare against rounding. The list of digits must not be empty.
float DealingRandom::nextRandom() {
    const int digit = digits_[static_cast<std::size_t>(dealt_) % digits_.size()];
    ++dealt_;
    // The middle of the digit's eleventh of [0, 1).
    return (static_cast<float>(digit) + 0.5f) / 11.0f;
}

std::optional<std::string> PlayerKeySource::takeKey(KeyWait wait) {
    // Runs before the queue is looked at, so a key pressed by the hook answers this very read.
    if (beforeRead)
        beforeRead(wait);
    if (log != nullptr)
        log->push_back(wait == KeyWait::Block ? "wait" : "poll");
    if (!pressed_.empty()) {
        std::string key = std::move(pressed_.front());
        pressed_.erase(pressed_.begin());
        return key;
    }
    return inner_.takeKey(wait);
}

void RecordingSpeaker::playTone(std::int16_t frequency, float durationTicks) {
    inner_.playTone(frequency, durationTicks);
    // The timeline is read after the inner speaker returns, so time that call lets pass counts
    // towards the tick.
    tones.push_back(
        {frequency, durationTicks,
         static_cast<double>(timeline_.now()) / headless::VirtualTimeline::UnitsPerTick});
    if (log != nullptr)
        log->push_back("tone");
    if (onTone)
        onTone(tones.back());
}

float RecordingClock::secondsSinceMidnight() {
    if (log != nullptr)
        log->push_back("clock");
    return inner_.secondsSinceMidnight();
}

// The wrappers keep references into machine, which therefore has to be constructed before them.
GameHarness::GameHarness(std::vector<int> digits, double seconds, double startSeconds)
    : machine("wait " + std::to_string(seconds) + "\n", startSeconds),
      random(std::move(digits)),
      keys(machine.machine->keySource),
      speaker(machine.machine->speaker, machine.machine->timeline),
      clock(machine.machine->clock) {
    headless::HeadlessMachine& m = *machine.machine;
    program_ = std::make_unique<Program>(
        Platform{m.screen, keyboard, clock, random, speaker, m.printer, m.commandRunner});
    fillSyntheticAssets(*program_);
    // The hook holds this, so the harness must stay where it was built.
    keys.beforeRead = [this](KeyWait wait) { beforeRead(wait); };
}

bool GameHarness::play() {
    try {
        startGame(*program_);
        return true;
    } catch (const ProgramEnd&) {
        return false;
    }
}

void GameHarness::beforeRead(KeyWait wait) {
    // A blocking read counts as the pause prompt and never reaches the block or end-of-game hooks.
    if (wait == KeyWait::Block) {
        ++pauseReads;
        if (atPause)
            atPause();
        return;
    }
    if (block() != lastBlock_) {
        // Noted before the hook runs, so further polls during the same block do not run it again.
        lastBlock_ = block();
        if (auto hook = atBlock.find(lastBlock_); hook != atBlock.end())
            hook->second();
    }
    if (!gameOverSeen_ && gameOverShown()) {
        gameOverSeen_ = true;
        if (atGameOver)
            atGameOver();
        else
            keys.press("\x1b");
    }
}

// One pixel of page 0 in this 10 by 10 square that is not colour 1 is enough.
bool GameHarness::gameOverShown() const {
    for (int y = 271; y <= 280; ++y)
        for (int x = 311; x <= 320; ++x)
            if (pixelAt(screen(), 0, x, y) != 1)
                return true;
    return false;
}

std::vector<double> GameHarness::fallTicks() const {
    std::vector<double> ticks;
    for (const PlayedTone& tone : speaker.tones)
        if (tone.frequency == 150 && tone.duration == 0.5f)
            ticks.push_back(tone.tick);
    return ticks;
}

void GameHarness::quitNow() {
    keys.press("\x1b");
    // Replaces any earlier atPause hook and stays set, so every later pause read gets its own ESC.
    atPause = [this] { keys.press("\x1b"); };
}

void stack(Tank& tank, int column, int fromRow, int toRow, int digit) {
    for (int row = fromRow; row <= toRow; ++row)
        setCell(tank, column, row, static_cast<std::int16_t>(digit));
}

ExpectedPage::ExpectedPage(Colour background) : pixels(PageBytes, background) {}

// Both corners are included and coordinates count from 1, so (1, 1) is index 0.
void ExpectedPage::box(int x1, int y1, int x2, int y2, Colour colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            pixels[(y - 1) * ScreenWidth + (x - 1)] = colour;
}

void ExpectedPage::put(const Image& image, int x, int y, PutMode mode) {
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column) {
            Colour& target = pixels[(y - 1 + row) * ScreenWidth + (x - 1 + column)];
            const Colour pixel = image.at(column, row);
            switch (mode) {
                case PutMode::Copy:
                    target = pixel;
                    break;
                case PutMode::InvertedCopy:
                    target = static_cast<Colour>(15 - pixel);
                    break;
                case PutMode::Xor:
                    target = static_cast<Colour>(target ^ pixel);
                    break;
            }
        }
}

void ExpectedPage::text(const Program& program, std::string_view line, int x, int y) {
    for (char c : line) {
        const auto code = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        if (const Image* image = glyphFor(program.glyphAtlas, code))
            put(*image, x, y);
        // Advances even when the character has no glyph, leaving a gap.
        x += GlyphSize;
    }
}

std::vector<std::string> differences(const ExpectedPage& expected,
                                     std::span<const Colour, PageBytes> shown, int x1, int y1,
                                     int x2, int y2) {
    std::vector<std::string> found;
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const Colour got = shown[(y - 1) * ScreenWidth + (x - 1)];
            if (got == expected.at(x, y))
                continue;
            // Counting goes on past the five points listed: 8 differences give six texts, the last
            // being the total. Equal areas give an empty list.
            if (++count <= 5) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d, %d): expected %d, got %d", x, y,
                              expected.at(x, y), got);
                found.emplace_back(text);
            }
        }
    if (count > 5)
        found.push_back(std::to_string(count) + " differences in all");
    return found;
}

}  // namespace quorvel::testing
