#pragma once

namespace quorvel::desktop {

// Standard error pointed at /dev/null for as long as the object lives. The libraries under SDL
// (ALSA when there is no sound card, libdecor on Wayland, GL drivers) print their own lines while
// a device or window is opened; the player should see only the game's one line about it. Only for
// short calls on the main thread while no other thread of ours writes.
class HushedOutput {
  public:
    HushedOutput();
    ~HushedOutput();
    HushedOutput(const HushedOutput&) = delete;
    HushedOutput& operator=(const HushedOutput&) = delete;

  private:
    int saved_ = -1;
};

// Sends SDL's own log messages nowhere; the game reports what matters in its own words.
void hushSdlLog();

}  // namespace quorvel::desktop
