/*
 * Turns text pictures into Tanks and Tanks back into text, so that tests can write and compare
 * positions as they look. A picture may leave out the upper rows, while a Tank is always written
 * out in full; wholePicture goes both ways to fill up a short picture for comparison.
 */
#include "tests/rules/tank_picture.h"

#include <stdexcept>

namespace quorvel::testing {

Tank tankFrom(const TankPicture& rows) {
    if (rows.size() > static_cast<std::size_t>(TankRows))
        throw std::invalid_argument("a Tank has 12 rows");
    Tank tank;
    // Rows above the picture and cells marked '.' are not written below, so they must be empty
    // already.
    clearTank(tank);
    // Four lines start at row 9, twelve at row 1.
    const int top = TankRows - static_cast<int>(rows.size()) + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != static_cast<std::size_t>(TankColumns))
            throw std::invalid_argument("a Tank row has 10 cells: " + std::string(rows[i]));
        for (int column = 1; column <= TankColumns; ++column) {
            const char c = rows[i][static_cast<std::size_t>(column - 1)];
            // Besides '.', a picture must hold digits only: '7' is stored as 7.
            if (c != '.')
                setCell(tank, column, top + static_cast<int>(i),
                        static_cast<std::int16_t>(c - '0'));
        }
    }
    return tank;
}

std::vector<std::string> pictureOf(const Tank& tank) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TankRows; ++row) {
        std::string line;
        for (int column = 1; column <= TankColumns; ++column) {
            const int value = cellValue(tank, column, row);
            line += value == EmptyCell ? '.' : static_cast<char>('0' + value);
        }
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> wholePicture(const TankPicture& rows) {
    return pictureOf(tankFrom(rows));
}

}  // namespace quorvel::testing
