#include "game/score_text.h"

#include <cmath>
#include <cstdio>

namespace quorvel {

std::string scoreText(float score) {
    char text[64];
    const double value = score;
    if (value < 1e17) {
        // Single precision holds every score of play as a whole number; beyond 2^24 the held
        // value is still whole, so the digits show exactly what is stored.
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // Beyond what any game reaches. The character images have no "+", so the exponent goes
    // without its sign: "3.40282347E38".
    std::snprintf(text, sizeof text, "%.8E", value);
    std::string form;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '+')
            form += *c;
    }
    form.resize(ScoreTextPlaces, ' ');
    return form;
}

}  // namespace quorvel
