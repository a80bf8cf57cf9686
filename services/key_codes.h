#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Key strings of the PC keyboard, shared by the script reader and the desktop key mapping.
namespace keys {

inline constexpr char Escape = 27;
inline constexpr char Enter = 13;
inline constexpr char Backspace = 8;
inline constexpr char Tab = 9;

// The key string of ESC pressed on its own, as the screens test it.
inline constexpr std::string_view EscapeKey = "\x1b";

// Scan codes of the extended keys.
inline constexpr unsigned char ScanHome = 71;
inline constexpr unsigned char ScanUp = 72;
inline constexpr unsigned char ScanPageUp = 73;
inline constexpr unsigned char ScanLeft = 75;
inline constexpr unsigned char ScanRight = 77;
inline constexpr unsigned char ScanEnd = 79;
inline constexpr unsigned char ScanDown = 80;
inline constexpr unsigned char ScanPageDown = 81;
inline constexpr unsigned char ScanInsert = 82;
inline constexpr unsigned char ScanDelete = 83;
inline constexpr unsigned char ScanF1 = 59;          // F1 to F10 are 59 to 68
inline constexpr unsigned char ScanAltDigit1 = 120;  // Alt+1 to Alt+9, then Alt+0, are 120 to 129

inline std::string extended(unsigned char scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// The scan code of a letter key (either case), as Alt+letter reports it.
std::optional<unsigned char> letterScanCode(char letter);

// The key string that a script names: "ESC", "LEFT", "F3", "ALT+X", "CTRL+C", ...
// (case-insensitive), or a single printable character other than space. nullopt for an unknown
// name.
std::optional<std::string> keyFromName(std::string_view name);

}  // namespace keys

}  // namespace quorvel
