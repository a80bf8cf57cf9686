#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The calls between the program and the page around it (site/page/). Everything the page does
// for the game goes through here; only page_bridge.cpp knows how calls reach JavaScript.
namespace quorvel::web::page {

// Shows the area (columns left to left + width, rows top to top + height) of a 640 x 350 picture
// of 0xAABBGGRR pixels on the page's canvas; the rest of the canvas stays as it was.
void showPicture(const std::uint32_t* pixels, int left, int top, int width, int height);
// The next key press that the page has queued (a code of web_keys.h), or -1.
int takeKey();
// Sleeps without spinning until the page reports a key press or the time has passed; a negative
// time waits for a key only. The page stays live meanwhile.
void sleep(double milliseconds);
// Whether a game is being played, so that hiding the page pauses it.
void notePlaying(bool playing);
// The replay being watched: its pace and its state (ReplayStatus::State as a number: playing,
// paused, over, or handed over to the player).
void noteReplay(int pace, int state);
// A game has just ended: the page offers to share or save it.
void noteGameOver();
// Hands the page the session's recording, as the fragment that makes the page's address a link to
// it and as a file, when it asked for them; or, for a session no recording can hold, why not.
void offerRecording(std::string_view linkFragment, std::string_view text);
void refuseRecording(std::string_view reason);
// Starts a square-wave tone once the tones before it have sounded.
void playTone(int frequency, double seconds);
// Offers the text to the player as a downloaded file.
void offerDownload(std::string_view fileName, std::string_view bytes);
// The "start-time" of the page's address, or nullopt when it has none.
std::optional<std::string> startTimeParameter();
// The fragment of the page's address, from its '#' on; empty when it has none.
std::string addressFragment();
// The code of the address was refused for the reason: the page says so and offers a new game.
void refuseReplay(std::string_view reason);
// The local time of day now, in seconds since midnight.
double localSecondsOfDay();
// The program has ended with the status; the page says so and offers to start again.
void noteEnded(int status);

}  // namespace quorvel::web::page
