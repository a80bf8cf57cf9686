/*
 * Turns SDL's keyboard events into the key strings the game reads, or into effects such as ending
 * the program. Each key reaches the game by one of two routes: mapKeyPress answers for special
 * keys and for Ctrl and Alt combinations, while plain characters come from SDL's text events
 * through keysFromText. KeyTranslator keeps the routes from both answering for one key, so pressed
 * must see a key before typed sees its text.
 */
#include "backends/desktop/key_mapping.h"

#include <array>
#include <optional>
#include <utility>

#include "services/key_codes.h"

namespace quorvel::desktop {

namespace {

// The function keys run on from ScanF1, so F10 is ScanF1 + 9. F11 is absent because mapKeyPress
// takes it for full screen.
constexpr std::array<std::pair<SDL_Keycode, unsigned char>, 20> ExtendedKeys{{
    {SDLK_UP, keys::ScanUp},         {SDLK_DOWN, keys::ScanDown},
    {SDLK_LEFT, keys::ScanLeft},     {SDLK_RIGHT, keys::ScanRight},
    {SDLK_HOME, keys::ScanHome},     {SDLK_END, keys::ScanEnd},
    {SDLK_PAGEUP, keys::ScanPageUp}, {SDLK_PAGEDOWN, keys::ScanPageDown},
    {SDLK_INSERT, keys::ScanInsert}, {SDLK_DELETE, keys::ScanDelete},
    {SDLK_F1, keys::ScanF1},         {SDLK_F2, keys::ScanF1 + 1},
    {SDLK_F3, keys::ScanF1 + 2},     {SDLK_F4, keys::ScanF1 + 3},
    {SDLK_F5, keys::ScanF1 + 4},     {SDLK_F6, keys::ScanF1 + 5},
    {SDLK_F7, keys::ScanF1 + 6},     {SDLK_F8, keys::ScanF1 + 7},
    {SDLK_F9, keys::ScanF1 + 8},     {SDLK_F10, keys::ScanF1 + 9},
}};

// The keypad's second meaning, while Num Lock is off.
constexpr std::array<std::pair<SDL_Scancode, unsigned char>, 10> KeypadKeys{{
    {SDL_SCANCODE_KP_8, keys::ScanUp},
    {SDL_SCANCODE_KP_2, keys::ScanDown},
    {SDL_SCANCODE_KP_4, keys::ScanLeft},
    {SDL_SCANCODE_KP_6, keys::ScanRight},
    {SDL_SCANCODE_KP_7, keys::ScanHome},
    {SDL_SCANCODE_KP_1, keys::ScanEnd},
    {SDL_SCANCODE_KP_9, keys::ScanPageUp},
    {SDL_SCANCODE_KP_3, keys::ScanPageDown},
    {SDL_SCANCODE_KP_0, keys::ScanInsert},
    {SDL_SCANCODE_KP_PERIOD, keys::ScanDelete},
}};

KeyPress keyOf(std::string key) {
    return KeyPress{KeyEffect::Key, std::move(key)};
}

// The letter a press stands for under Ctrl: the layout's letter, or for layouts without Latin
// letters the letter at that place on a US keyboard.
std::optional<char> layoutLetter(SDL_Keycode symbol, SDL_Scancode scancode) {
    if (symbol >= SDLK_a && symbol <= SDLK_z)
        return static_cast<char>('a' + (symbol - SDLK_a));
    // On a Cyrillic layout the key in the US C position gives 'c' here, so Ctrl+C still ends the
    // program.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    return std::nullopt;
}

// Alt+letter and Alt+digit report the key's PC scan code, which belongs to its place on the
// keyboard rather than to the layout's letter.
std::optional<std::string> altKey(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const char letter = static_cast<char>('A' + (scancode - SDL_SCANCODE_A));
        // The result is dereferenced without a test, which rests on the range check keeping letter
        // within A to Z.
        return keys::extended(*keys::letterScanCode(letter));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        // SDL orders the digit row 1 to 9 and then 0, as the PC's Alt+digit codes run.
        return keys::extended(
            static_cast<unsigned char>(keys::ScanAltDigit1 + (scancode - SDL_SCANCODE_1)));
    }
    return std::nullopt;
}

}  // namespace

KeyPress mapKeyPress(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool enter = symbol == SDLK_RETURN || symbol == SDLK_KP_ENTER;

    // Tested before the Enter cases below, so Alt+Enter switches full screen and is not also
    // passed on as Enter.
    if (symbol == SDLK_F11 || (alt && enter))
        return KeyPress{KeyEffect::ToggleFullscreen, {}};
    if (ctrl && (scancode == SDL_SCANCODE_PAUSE || symbol == SDLK_PAUSE))
        return KeyPress{KeyEffect::EndProgram, {}};
    // With Ctrl and Alt both held, neither this branch nor the Alt one runs, and only the special
    // keys further down can answer.
    if (ctrl && !alt) {
        if (std::optional<char> letter = layoutLetter(symbol, scancode)) {
            if (*letter == 'c')
                return KeyPress{KeyEffect::EndProgram, {}};
            // The control codes follow the alphabet: Ctrl+A gives 1 and Ctrl+Z gives 26. Code 3 is
            // not produced here, as Ctrl+C has already returned.
            return keyOf(std::string(1, static_cast<char>(*letter - 'a' + 1)));
        }
    }
    if (alt && !ctrl) {
        if (std::optional<std::string> key = altKey(scancode))
            return keyOf(*key);
    }
    switch (symbol) {
        case SDLK_ESCAPE:
            return keyOf(std::string(1, keys::Escape));
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keyOf(std::string(1, keys::Enter));
        case SDLK_BACKSPACE:
            return keyOf(std::string(1, keys::Backspace));
        case SDLK_TAB:
            return keyOf(std::string(1, keys::Tab));
        default:
            break;
    }
    for (const auto& [sdlKey, scan] : ExtendedKeys) {
        if (symbol == sdlKey)
            return keyOf(keys::extended(scan));
    }
    // The keypad is matched by scancode, the key's place, whatever symbol SDL reports for it. With
    // Num Lock on it is skipped, and the digits are left to the text event.
    if ((modifiers & KMOD_NUM) == 0) {
        for (const auto& [keypad, scan] : KeypadKeys) {
            if (scancode == keypad)
                return keyOf(keys::extended(scan));
        }
    }
    return {};
}

std::vector<std::string> keysFromText(std::string_view text) {
    std::vector<std::string> result;
    for (char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        // SDL's text is UTF-8, where each byte of a character beyond ASCII is 0x80 or above, so
        // such a character is dropped whole: "aé1" gives "a" and "1".
        if (code >= ' ' && code <= '~')
            result.emplace_back(1, c);
    }
    return result;
}

KeyPress KeyTranslator::pressed(const SDL_KeyboardEvent& event) {
    KeyPress press = mapKeyPress(event.keysym.sym, event.keysym.scancode, event.keysym.mod);
    // Without this, Alt+X would reach the game twice, as its scan code and as the letter. Ctrl and
    // Alt hold text back even when the press maps to nothing. The flag stands until the next
    // press, so all text events in between are treated alike.
    suppressText_ =
        press.effect != KeyEffect::Nothing || (event.keysym.mod & (KMOD_ALT | KMOD_CTRL)) != 0;
    lastPressRepeated_ = event.repeat != 0;
    return press;
}

std::vector<std::string> KeyTranslator::typed(std::string_view text) {
    if (suppressText_)
        return {};
    return keysFromText(text);
}

}  // namespace quorvel::desktop
