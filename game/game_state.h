#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

constexpr int TankColumns = 10;
constexpr int TankRows = 12;
constexpr std::int16_t EmptyCell = -1;

// The playfield: cells addressed (column, row), both from 1, each EmptyCell or a digit. In every
// column the occupied cells form one unbroken run down to row 12, so a column is full exactly
// when its row 1 is occupied.
struct Tank {
    std::array<std::int16_t, TankColumns * TankRows> cells{};
};

// The game shared by the falling loop and the rules. It outlives each game: the score stays on
// view until the next game sets it to 0.
struct GameState {
    Tank tank;
    float score = 0.0f;
    bool matchFound = false;
};

}  // namespace quorvel
