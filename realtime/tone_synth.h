#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace quorvel::realtime {

// Renders tones as a PC-speaker square wave into a stream of samples, each tone at the sample its
// start time gives, a fixed lead-in after that time: so fall ticks keep their exact spacing
// however the device cuts the stream into buffers. Tones that follow one another on the game's
// time follow one another without a gap, and the wave's phase runs on from one tone into the next,
// so a sweep sounds as one rising glide without clicks. The edges are band-limited (polyBLEP) so
// high tones do not alias, and a run of tones fades in and out over a millisecond.
//
// Times are nanoseconds on one steady clock: the monotonic clock in the window, the run's own
// timeline where a replay is written to a file. The stream's own clock is set from the moments
// the device asks for samples, smoothed, and set afresh when the device stalls or starts over.
class ToneSynth {
  public:
    ToneSynth(int sampleRate, long long leadInNanoseconds);

    // Queues a tone meant to start at the instant; it never starts before the tone queued before
    // it has ended, nor before the sample about to be rendered.
    void queue(int frequency, double seconds, long long startNanoseconds);
    // Renders the next samples of the stream; now is when the device asked for them.
    void render(std::span<std::int16_t> samples, long long nowNanoseconds);
    // The stream starts afresh (a device opened again): the next render sets the clock from its
    // own moment instead of smoothing towards it from the last device's pace.
    void restartClock() { clockSet_ = false; }
    // While a run is open the game is still making it: if its next tone is late (the game was
    // held up), the last note is held rather than fall silent, for at most HoldLimitSeconds.
    void setRunOpen(bool open) { runOpen_ = open; }
    // Ends the tone now sounding, and drops those queued and any held note: the sound then fades
    // out over its millisecond as at the end of any tone, where cutting it off would click.
    void stop();
    // 0 to 100; 100 is the full level.
    void setVolume(int percent);
    bool idle() const { return tones_.empty() && !sounding_ && gain_ == 0.0; }
    int sampleRate() const { return sampleRate_; }
    long long leadInNanoseconds() const { return leadInNanoseconds_; }
    // The samples rendered so far.
    long long position() const { return position_; }

    static constexpr double Amplitude = 0.2;
    static constexpr double HoldLimitSeconds = 0.1;

  private:
    struct Tone {
        double frequency;  // 0: silence of the tone's length
        long long samples;
        long long startNanoseconds;
        long long endNanoseconds;
    };
    // A tone that starts within this many samples of the last one's end joins on to it.
    static constexpr long long JoinSamples(int sampleRate) { return sampleRate / 500; }
    void keepClock(long long nowNanoseconds, std::size_t count);
    long long sampleAt(long long nanoseconds) const;
    void startDueTone();
    // Whether the next queued tone joins on to a tone ending at the sample.
    bool nextJoinsAt(long long end) const;
    // How many of the next count samples are surely silence: nothing sounds, fades or is held,
    // and the next tone starts after them.
    long long silentSamples(long long count) const;
    double nextSample();
    void advancePhase();

    int sampleRate_;
    long long leadInNanoseconds_;
    std::deque<Tone> tones_;
    // The stream: the next sample to render, and the steady time of sample 0.
    long long position_ = 0;
    double originNanoseconds_ = 0.0;
    bool clockSet_ = false;
    // The tone now sounding (or being silent for its length).
    bool sounding_ = false;
    long long toneLeft_ = 0;
    // Whether the tone now sounding joined on to the one before it, and the sample of its end.
    bool joined_ = false;
    long long endSample_ = 0;
    // Where the run of tones was last timed from: a sample and its instant.
    long long anchorSample_ = 0;
    long long anchorNanoseconds_ = 0;
    // Samples of the wave's phase still to run on, from a run's end cut to its time.
    long long phaseOwed_ = 0;
    long long lastToneEnd_ = -1;
    bool runOpen_ = false;
    long long heldSamples_ = 0;
    double phase_ = 0.0;
    double frequency_ = 0.0;
    bool audible_ = false;
    double gain_ = 0.0;
    double gainStep_;
    double amplitude_ = Amplitude;
};

}  // namespace quorvel::realtime
