#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "services/key_codes.h"

namespace quorvel::web {

// A key press as the page reports it: one number, so that it crosses into the program without
// strings. The page decides what a browser key means; this side turns it into the PC's key string.
//   1 to 126            the character typed (letters as typed, digits, ESC 27, Enter 13, ...)
//   ExtendedBase + n    an extended key with scan code n (arrows, Home, F1, ...)
//   AltBase + c         Alt held with the key whose US-layout letter or digit is c ('A'..'Z',
//   '0'..'9')
//   BreakCode           Ctrl+Break
//   PauseWantedCode     the page was hidden or lost the focus: a game in play is to pause
//   PauseForgottenCode  the page has the focus again
// RepeatFlag is added to a press that is the key's own repeat while held.
inline constexpr int ExtendedBase = 256;
inline constexpr int AltBase = 512;
inline constexpr int BreakCode = 1024;
inline constexpr int PauseWantedCode = 1025;
inline constexpr int PauseForgottenCode = 1026;
inline constexpr int RepeatFlag = 2048;

// The browser's keys (KeyboardEvent.key) that the page sends by these numbers when no Ctrl, Alt or
// system key is held. The page's table is written from this one at build time
// (page_keys_module.cpp); the printable characters, sent as themselves, need none.
struct PageKey {
    std::string_view name;
    int code;
};
inline constexpr std::array<PageKey, 13> PageKeys{{
    {"Escape", keys::Escape},
    {"Enter", keys::Enter},
    {"Backspace", keys::Backspace},
    {"ArrowUp", ExtendedBase + keys::ScanUp},
    {"ArrowDown", ExtendedBase + keys::ScanDown},
    {"ArrowLeft", ExtendedBase + keys::ScanLeft},
    {"ArrowRight", ExtendedBase + keys::ScanRight},
    {"Home", ExtendedBase + keys::ScanHome},
    {"End", ExtendedBase + keys::ScanEnd},
    {"PageUp", ExtendedBase + keys::ScanPageUp},
    {"PageDown", ExtendedBase + keys::ScanPageDown},
    {"Insert", ExtendedBase + keys::ScanInsert},
    {"Delete", ExtendedBase + keys::ScanDelete},
}};

enum class WebKeyEffect { Key, EndProgram, WantPause, ForgetPause };

struct WebKey {
    WebKeyEffect effect = WebKeyEffect::Key;
    std::string key;  // for WebKeyEffect::Key
    bool repeated = false;
};

// What the page's number means; nullopt for a number that stands for no key.
std::optional<WebKey> decodeWebKey(int code);

}  // namespace quorvel::web
