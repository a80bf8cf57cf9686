#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backends/export/gif_film.h"
#include "backends/export/sound_file.h"
#include "backends/headless/headless_machine.h"
#include "services/clock.h"

namespace quorvel::exports {

// The longest replay an export writes: two hours. Far more than a real game, and a limit to the
// files a stranger's recording can make (two hours of sound take 691 MB).
inline constexpr long long LongestExportUnits =
    static_cast<long long>(7200.0 / TickSeconds * headless::VirtualTimeline::UnitsPerTick);

// Watches a headless run as the window would show and sound it. The window shows its page only
// where the game waits (time passes, or a key is waited for), so a picture the game changes at
// once is never seen: here each moment the virtual timeline is about to move, and the end, where
// the game waits for a key that never comes, is such a wait, and the page shown then is a new
// picture when it differs from the last one. Each tone goes to the sound files with its instant,
// and is not kept.
class ReplayCapture {
  public:
    // A run that goes on beyond longestUnits ends there, as overran() then tells.
    ReplayCapture(headless::HeadlessMachine& machine, long long longestUnits);
    ReplayCapture(const ReplayCapture&) = delete;
    ReplayCapture& operator=(const ReplayCapture&) = delete;

    // Each new picture goes to the film as it comes.
    void filmTo(GifFilm& film) { films_.push_back(&film); }
    // Each tone goes to the sound file as it is played.
    void soundTo(SoundFile& sound) { sounds_.push_back(&sound); }

    // The run's length so far, in seconds.
    double seconds() const;
    bool overran() const { return overran_; }
    // The last picture shown: the shown page at the first wait, black before it.
    std::span<const Colour, PageBytes> lastPicture() const {
        return std::span<const Colour, PageBytes>(picture_.data(), PageBytes);
    }

  private:
    void waiting(long long now);

    headless::HeadlessMachine& machine_;
    long long start_;
    long long longestUnits_;
    bool overran_ = false;
    std::vector<GifFilm*> films_;
    std::vector<Colour> picture_;
    bool anyPicture_ = false;
    std::uint64_t version_ = 0;
    std::vector<SoundFile*> sounds_;
};

}  // namespace quorvel::exports
