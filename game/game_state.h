#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

constexpr int TankColumns = 10;
constexpr int TankRows = 12;
constexpr std::int16_t EmptyCell = -1;

// The playfield: cells addressed (column, row), both from 1, each EmptyCell or a digit.
struct Tank {
    std::array<std::int16_t, TankColumns * TankRows> cells{};
};

struct GameState {
    Tank tank;
    float score = 0.0f;
    bool matchFound = false;
};

}  // namespace quorvel
