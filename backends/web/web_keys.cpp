/*
 * Takes the repeat bit off a number from the page, then finds its meaning by ranges that do not
 * overlap; a number in none of them gives nullopt, which PageHost::takeEvents skips.
 */
#include "backends/web/web_keys.h"

#include "services/key_codes.h"

namespace quorvel::web {

std::optional<WebKey> decodeWebKey(int code) {
    if (code < 0)
        return std::nullopt;
    WebKey press;
    press.repeated = (code & RepeatFlag) != 0;
    // The flag must go before the comparisons below: 2048 + 27 = 2075 becomes 27, a repeated ESC.
    code &= ~RepeatFlag;
    if (code == BreakCode || code == PauseWantedCode || code == PauseForgottenCode) {
        press.effect = code == BreakCode         ? WebKeyEffect::EndProgram
                       : code == PauseWantedCode ? WebKeyEffect::WantPause
                                                 : WebKeyEffect::ForgetPause;
        return press;
    }
    if (code >= 1 && code <= 126) {
        press.key = std::string(1, static_cast<char>(code));
        return press;
    }
    // ExtendedBase itself is refused, so scan codes run from 1 to 255.
    if (code > ExtendedBase && code < ExtendedBase + 256) {
        press.key = keys::extended(static_cast<unsigned char>(code - ExtendedBase));
        return press;
    }
    if (code >= AltBase && code < AltBase + 128) {
        const char c = static_cast<char>(code - AltBase);
        if (c >= '1' && c <= '9') {
            press.key = keys::extended(static_cast<unsigned char>(keys::ScanAltDigit1 + (c - '1')));
            return press;
        }
        // Zero counts as the tenth digit, after 9: 563 ('3') gives ScanAltDigit1 + 2, 560 ('0')
        // gives ScanAltDigit1 + 9.
        if (c == '0') {
            press.key = keys::extended(static_cast<unsigned char>(keys::ScanAltDigit1 + 9));
            return press;
        }
        if (std::optional<unsigned char> scan = keys::letterScanCode(c)) {
            press.key = keys::extended(*scan);
            return press;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::web
