/*
 * Feeds key presses and typed text to the SDL key mapping and checks the key strings that come
 * out. mapKeyPress handles keys that have a string whatever the layout types, while keysFromText
 * supplies the printable characters. KeyTranslator joins the two and carries state from one call
 * to the next, so a press has to reach pressed before its text reaches typed.
 */
#include "backends/desktop/key_mapping.h"

#include <gtest/gtest.h>

#include "services/key_codes.h"

namespace quorvel::desktop {
namespace {

// One row holds the three arguments of mapKeyPress and the result expected back. The key is empty
// in every row whose effect is not KeyEffect::Key.
struct PressCase {
    const char* what;
    SDL_Keycode symbol;
    SDL_Scancode scancode;
    Uint16 modifiers;
    KeyEffect effect;
    std::string key;
};

TEST(KeyMapping, PressesGiveThePcKeyStrings) {
    using keys::extended;
    // Ctrl with a letter gives the letter's place in the alphabet: Z is the 26th, so "\x1a". Alt
    // with a digit runs from 120 for 1 to 128 for 9, and 0 comes after 9 at 129, not before 1.
    // Plain letters and digits expect Nothing because their characters arrive as text; a key here
    // as well would enter them twice. Keypad 4 follows the same rule with Num Lock on, but with it
    // off gives the left arrow's extended(75).
    const PressCase cases[] = {
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, KeyEffect::Key, "\x1b"},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, KeyEffect::Key, "\r"},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyEffect::Key, "\r"},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, KeyEffect::Key, "\b"},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, KeyEffect::Key, "\t"},
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, KeyEffect::Key, extended(75)},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, KeyEffect::Key, extended(77)},
        {"up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, KeyEffect::Key, extended(72)},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, KeyEffect::Key, extended(80)},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, KeyEffect::Key, extended(71)},
        {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, KeyEffect::Key, extended(79)},
        {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, KeyEffect::Key, extended(73)},
        {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, KeyEffect::Key, extended(81)},
        {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, KeyEffect::Key, extended(82)},
        {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, KeyEffect::Key, extended(83)},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, KeyEffect::Key, extended(59)},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, KeyEffect::Key, extended(68)},
        {"shifted arrow", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LSHIFT, KeyEffect::Key,
         extended(77)},
        {"keypad 4, Num Lock off", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, KeyEffect::Key,
         extended(75)},
        {"keypad 4, Num Lock on", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, KeyEffect::Nothing, ""},
        {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, KeyEffect::Key, "\x01"},
        {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, KeyEffect::Key, "\x1a"},
        // A French keyboard: the layout's letter counts for Ctrl, the key's place for Alt.
        {"Ctrl+A on AZERTY", SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL, KeyEffect::Key, "\x01"},
        {"Alt+A on AZERTY", SDLK_a, SDL_SCANCODE_Q, KMOD_LALT, KeyEffect::Key, extended(16)},
        {"Alt+X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, KeyEffect::Key, extended(45)},
        {"Alt+N", SDLK_n, SDL_SCANCODE_N, KMOD_RALT, KeyEffect::Key, extended(49)},
        {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, KeyEffect::Key, extended(120)},
        {"Alt+9", SDLK_9, SDL_SCANCODE_9, KMOD_LALT, KeyEffect::Key, extended(128)},
        {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, KeyEffect::Key, extended(129)},
        {"plain letter", SDLK_k, SDL_SCANCODE_K, KMOD_NONE, KeyEffect::Nothing, ""},
        {"capital letter", SDLK_k, SDL_SCANCODE_K, KMOD_LSHIFT, KeyEffect::Nothing, ""},
        {"digit", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, KeyEffect::Nothing, ""},
        {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyEffect::Nothing, ""},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, KeyEffect::ToggleFullscreen, ""},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, KeyEffect::ToggleFullscreen, ""},
        {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, KeyEffect::EndProgram, ""},
        {"Ctrl+Break", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL, KeyEffect::EndProgram, ""},
        {"Pause alone", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, KeyEffect::Nothing, ""},
    };
    for (const PressCase& c : cases) {
        // Names the row in a failure message. The checks below are EXPECT, so one bad row does not
        // hide those after it.
        SCOPED_TRACE(c.what);
        const KeyPress press = mapKeyPress(c.symbol, c.scancode, c.modifiers);
        EXPECT_EQ(press.effect, c.effect);
        EXPECT_EQ(press.key, c.key);
    }
}

TEST(KeyMapping, TextGivesOneKeyPerPrintableAsciiCharacter) {
    EXPECT_EQ(keysFromText("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(keysFromText("P"), std::vector<std::string>{"P"});
    // Space and the tilde below are the two ends of the printable ASCII range, so an off-by-one
    // limit would show here.
    EXPECT_EQ(keysFromText(" "), std::vector<std::string>{" "});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(keysFromText("~1"), (std::vector<std::string>{"~", "1"}));
    // A character with no PC key string (here e with acute accent, in UTF-8) gives nothing.
    EXPECT_TRUE(keysFromText("\xc3\xa9").empty());
}

// Builds the key-down event SDL would deliver, for the tests that go through KeyTranslator instead
// of calling mapKeyPress directly.
SDL_KeyboardEvent pressEvent(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers,
                             bool repeated = false) {
    // Value-initialised, so the fields not set below are zero rather than indeterminate.
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.repeat = repeated ? 1 : 0;
    event.keysym.sym = symbol;
    event.keysym.scancode = scancode;
    event.keysym.mod = modifiers;
    return event;
}

// Each press is followed by the text X11 sends for it; the keys are what the game gets.
TEST(KeyTranslator, TextOfAltAndCtrlPressesIsNotASecondKey) {
    // One translator serves all six presses, so anything an Alt press leaves behind would spoil
    // the press after it.
    KeyTranslator translator;
    std::vector<std::string> got;
    // Plays one keystroke in the order the translator needs, first the press and then its text,
    // and collects the keys from both in a single list.
    auto type = [&](SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers,
                    std::string_view text) {
        const KeyPress press = translator.pressed(pressEvent(symbol, scancode, modifiers));
        // Other effects add nothing here; a plain letter gets into the list through its text
        // below.
        if (press.effect == KeyEffect::Key)
            got.push_back(press.key);
        for (const std::string& key : translator.typed(text))
            got.push_back(key);
    };
    type(SDLK_x, SDL_SCANCODE_X, KMOD_LALT, "x");
    // The same key straight after Alt+X must give its "x" again: dropping text applies to the Alt
    // press alone.
    type(SDLK_x, SDL_SCANCODE_X, KMOD_NONE, "x");
    type(SDLK_m, SDL_SCANCODE_M, KMOD_LSHIFT, "M");
    // Digit 5 is four places after 1, so the press gives extended(120 + 4) and the text "5" is
    // dropped.
    type(SDLK_5, SDL_SCANCODE_5, KMOD_LALT, "5");
    // Adds nothing to the expected list: the press gives no key, and its text is dropped even so.
    type(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT, "-");
    type(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ");
    // Six presses leave five keys, one each except for Alt+minus.
    EXPECT_EQ(got,
              (std::vector<std::string>{keys::extended(45), "x", "M", keys::extended(124), " "}));
}

TEST(KeyTranslator, RemembersWhetherTheLastPressWasARepeat) {
    KeyTranslator translator;
    translator.pressed(pressEvent(SDLK_k, SDL_SCANCODE_K, KMOD_NONE, true));
    EXPECT_TRUE(translator.lastPressRepeated());
    // A repeated press still yields its text as a key. The flag only reports the repeat, and the
    // caller decides what to do with it.
    EXPECT_EQ(translator.typed("k"), std::vector<std::string>{"k"});
    // A fresh press must clear the flag set by the repeat before it.
    translator.pressed(pressEvent(SDLK_k, SDL_SCANCODE_K, KMOD_NONE, false));
    EXPECT_FALSE(translator.lastPressRepeated());
}

}  // namespace
}  // namespace quorvel::desktop
