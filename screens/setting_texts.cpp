#include "screens/setting_texts.h"

#include <cmath>

namespace quorvel {

std::string_view switchText(bool on) {
    return on ? "On " : "Off";
}

std::string fallDelayText(float seconds) {
    // The delays are whole hundredths held in single precision; rounding to hundredths gives back
    // the decimal the player knows, never 0.3000000119.
    const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
    const long whole = hundredths / 100;
    const long fraction = hundredths % 100;
    std::string text;
    if (whole > 0)
        text.append(std::to_string(whole));
    if (fraction != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + fraction / 10));
        if (fraction % 10 != 0)
            text.push_back(static_cast<char>('0' + fraction % 10));
    }
    if (text.empty())
        text.push_back('0');
    text.push_back(' ');
    return text;
}

}  // namespace quorvel
