#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::desktop {

enum class KeyEffect { Nothing, Key, ToggleFullscreen, EndProgram };

struct KeyPress {
    KeyEffect effect = KeyEffect::Nothing;
    std::string key;  // for KeyEffect::Key
};

// What a key press means by itself. Keys that type a character give Nothing here: their key comes
// from the text they type, so that the player's keyboard layout decides it.
KeyPress mapKeyPress(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers);

// The keys that typed text gives: one per printable ASCII character. Other characters have no
// key string on the PC and are dropped.
std::vector<std::string> keysFromText(std::string_view text);

// Turns key presses and typed text into keys. Text typed by a press that was already a key of its
// own, or held with Alt or Ctrl, is dropped: X11 sends the letter of Alt+letter as text too, and
// it must not become a second key.
class KeyTranslator {
  public:
    KeyPress pressed(const SDL_KeyboardEvent& event);
    std::vector<std::string> typed(std::string_view text);
    // Whether the last press was the keyboard's own repeat of a held key.
    bool lastPressRepeated() const { return lastPressRepeated_; }

  private:
    bool suppressText_ = false;
    bool lastPressRepeated_ = false;
};

}  // namespace quorvel::desktop
