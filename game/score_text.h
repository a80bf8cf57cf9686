#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Drawn at (311, 301); the score text follows it directly at x = 471.
inline constexpr std::string_view ScoreLabel = "Current Score : ";
constexpr int ScoreLabelX = 311;
constexpr int ScoreLineY = 301;
constexpr int ScoreValueX = ScoreLabelX + 10 * static_cast<int>(ScoreLabel.size());

// The places from x = 471 to the right edge of the screen.
constexpr int ScoreTextPlaces = 17;

// The score as shown: plain digits, no sign and no leading blank. Scores too large for 17
// digits are written in an exponent form padded with blanks to all 17 places, so that a new
// text always covers the old one.
std::string scoreText(float score);

}  // namespace quorvel
