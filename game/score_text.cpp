#include "game/score_text.h"

#include <cmath>

#include "services/decimal_printing.h"

namespace quorvel {

namespace {

// Beyond what any game reaches. The character images have no "+", so the exponent goes without
// its sign ("3.40282347E38"), padded with blanks to all the places.
std::string exponentForm(std::string text) {
    std::string form;
    for (char c : text) {
        if (c != '+')
            form += c;
    }
    form.resize(ScoreTextPlaces, ' ');
    return form;
}

}  // namespace

std::string scoreText(float score) {
    const double value = score;
    // Sums of points never reach these; they are written as the C library writes them.
    if (std::isnan(value))
        return exponentForm(std::signbit(value) ? "-NAN" : "NAN");
    if (std::isinf(value))
        return value > 0 ? exponentForm("INF") : "-inf";
    if (value < 1e17) {
        // Single precision holds every score of play as a whole number; beyond 2^24 the held
        // value is still whole, so the digits show exactly what is stored.
        return fixedText(value, 0);
    }
    return exponentForm(exponentText(value, 8));
}

}  // namespace quorvel
