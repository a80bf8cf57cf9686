#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/score_text.h"
#include "game/settlement_playback.h"
#include "game/tank_drawing.h"
#include "game/tank_geometry.h"
#include "rules/collapse_column.h"
#include "rules/elimination_rules.h"
#include "rules/tank.h"
#include "tests/game/game_harness.h"

namespace quorvel {
namespace {

using testing::ExpectedPage;
using testing::TestMachine;

// The lowest rows of the Tank, top to bottom down to row 12; '.' is an empty cell.
using Rows = std::vector<std::string_view>;

// Fills the grid and draws every block, as the falling loop leaves them.
void setRows(Program& program, const Rows& rows) {
    const int top = TankRows - static_cast<int>(rows.size()) + 1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int column = 1; column <= TankColumns; ++column) {
            const char c = rows[i][static_cast<std::size_t>(column - 1)];
            if (c == '.')
                continue;
            setCell(program.gameState.tank, column, top + static_cast<int>(i), c - '0');
            drawBlock(program, c - '0', column, top + static_cast<int>(i));
        }
}

class EliminationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::fillSyntheticAssets(program);
        program.settings.soundOff = -1;
        program.platform.screen.fillBox(21, 31, 270, 330, 0);
        clearTank(program.gameState.tank);
    }

    void setRows(const Rows& rows) { quorvel::setRows(program, rows); }

    void useRules(std::string_view on) {
        const char letters[] = {'C', 'E', 'O', 'S'};  // rules 1 to 4
        for (int rule = 1; rule <= 4; ++rule)
            program.settings.ruleOffAt(rule) =
                on.find(letters[rule - 1]) == std::string_view::npos ? -1 : 0;
    }

    std::vector<std::string> rowsNow(std::size_t count) const {
        std::vector<std::string> rows;
        for (int row = TankRows - static_cast<int>(count) + 1; row <= TankRows; ++row) {
            std::string line;
            for (int column = 1; column <= TankColumns; ++column) {
                const int value = cellValue(program.gameState.tank, column, row);
                line += value == EmptyCell ? '.' : static_cast<char>('0' + value);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Every cell of the Tank shows the picture of what the grid holds.
    std::vector<std::string> picturesOutOfStep() const {
        ExpectedPage expected;
        for (int row = 1; row <= TankRows; ++row)
            for (int column = 1; column <= TankColumns; ++column) {
                const int value = cellValue(program.gameState.tank, column, row);
                if (value != EmptyCell) {
                    const CellPoint origin = cellOrigin(column, row);
                    expected.put(program.digitClips[static_cast<std::size_t>(value)], origin.x,
                                 origin.y);
                }
            }
        return testing::differences(expected, machine.machine->screen.pagePixels(0), 21, 31, 270,
                                    330);
    }

    // Collapses column 4 above the row in the grid, then lets the game screen move the pictures
    // as it does after an elimination there.
    void collapseAndShow(int removedRow) {
        const Elimination made{EliminationRule::Same,
                               4,
                               removedRow,
                               0.0f,
                               {collapseColumn(program.gameState.tank, 4, removedRow), 0, 0}};
        playSettlement(program, std::span(&made, 1));
    }

    TestMachine machine;
    Program& program = *machine.program;
};

struct SettleCase {
    const char* name;
    std::string_view rules;  // letters of the rules switched on: C, E, O, S
    Rows before;
    float score;
    Rows after;
};

Rows withEleven(std::string_view top, std::string_view below) {
    Rows rows{top};
    rows.insert(rows.end(), 11, below);
    return rows;
}

const SettleCase SettleCases[] = {
    {"odd", "CEOS", {"157......."}, 13, {".........."}},
    {"even", "CEOS", {"286......."}, 16, {".........."}},
    {"same before even", "CEOS", {"222......."}, 300, {".........."}},
    {"consecutive", "CEOS", {"456......."}, 456, {".........."}},
    {"consecutive sorted", "CEOS", {"645......."}, 456, {".........."}},
    {"consecutive sorted again", "CEOS", {"564......."}, 456, {".........."}},
    {"smallest first", "CEOS", {"012......."}, 12, {".........."}},
    {"highest run", "CEOS", {"789......."}, 789, {".........."}},
    {"nines", "CEOS", {"999......."}, 1000, {".........."}},
    {"in columns 3 to 5", "CEOS", {"..465....."}, 456, {".........."}},
    {"same before odd", "CEOS", {"333......."}, 400, {".........."}},
    {"odd without same", "CEO", {"333......."}, 9, {".........."}},
    {"zeros for nothing", "CEO", {"000......."}, 0, {".........."}},
    {"two triples, one pass", "CEOS", {"123..555.."}, 723, {".........."}},
    {"empty cell in every triple", "CEOS", {"01.3.5.5.7"}, 0, {"01.3.5.5.7"}},
    {"not a run", "CEOS", {"124.890..."}, 0, {"124.890..."}},
    {"every rule off", "", {"123555777."}, 0, {"123555777."}},
    {"in the last three columns", "CEOS", {"......5123"}, 123, {"......5..."}},
    {"drop-in, same place, later rule",
     "CEOS",
     {"882.......", "123......."},
     141,
     {"..........", ".........."}},
    {"drop-in further right, same pass",
     "CEOS",
     {"....5.....", "..12397..."},
     144,
     {"..........", ".........."}},
    {"drop-in further left, next pass; other rows untested",
     "CEOS",
     {".67..222..", "5123.816.."},
     690,
     {".....222..", ".....816.."}},
};

TEST_F(EliminationTest, SettleRowScoresAndRemovesWhatTheRulesMatch) {
    for (const SettleCase& c : SettleCases) {
        SetUp();
        program.gameState.score = 0;
        useRules(c.rules);
        setRows(c.before);
        settleLandingRow(program, TankRows);
        EXPECT_EQ(program.gameState.score, c.score) << c.name;
        EXPECT_EQ(rowsNow(c.after.size()), std::vector<std::string>(c.after.begin(), c.after.end()))
            << c.name;
        EXPECT_EQ(picturesOutOfStep(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(EliminationTest, AnEliminationInRowOneOnlyEmptiesTheThreeCells) {
    setRows(withEleven("456.......", "919......."));
    settleLandingRow(program, 1);
    EXPECT_EQ(program.gameState.score, 456);
    const Rows after = withEleven("..........", "919.......");
    EXPECT_EQ(rowsNow(12), std::vector<std::string>(after.begin(), after.end()));
    EXPECT_EQ(picturesOutOfStep(), std::vector<std::string>{});
}

TEST_F(EliminationTest, TheScoreIsRedrawnEvenWhenEveryRuleIsOff) {
    useRules("");
    program.gameState.score = 42;
    setRows({"123......."});
    program.platform.screen.fillBox(311, 301, 640, 310, 1);
    settleLandingRow(program, TankRows);
    ExpectedPage expected(1);
    expected.text(program, "42", ScoreValueX, ScoreLineY);
    EXPECT_EQ(
        testing::differences(expected, machine.machine->screen.pagePixels(0), 311, 301, 640, 310),
        std::vector<std::string>{});
}

TEST_F(EliminationTest, EachEliminationSweepsUpwardInTenthsOfATickWhenSoundIsOn) {
    // Notes the score at the start of each sweep, to show the left triple goes first.
    struct ScoreAtSweep final : Speaker {
        explicit ScoreAtSweep(Speaker& inner) : inner(inner) {}
        void playTone(std::int16_t frequency, float duration) override {
            inner.playTone(frequency, duration);
            tones.emplace_back(frequency, duration);
            if (frequency == 150)
                scores.push_back(game->score);
        }
        Speaker& inner;
        const GameState* game = nullptr;
        std::vector<std::pair<int, float>> tones;
        std::vector<float> scores;
    };
    headless::HeadlessMachine& m = *machine.machine;
    ScoreAtSweep speaker(m.speaker);
    Program sounding(
        Platform{m.screen, m.keyboard, m.clock, m.random, speaker, m.printer, m.commandRunner});
    speaker.game = &sounding.gameState;
    testing::fillSyntheticAssets(sounding);
    clearTank(sounding.gameState.tank);
    quorvel::setRows(sounding, {"123..555.."});
    const long long before = m.timeline.now();
    settleLandingRow(sounding, TankRows);

    ASSERT_EQ(speaker.tones.size(), 2u * 81);
    for (std::size_t i = 0; i < speaker.tones.size(); ++i) {
        EXPECT_EQ(speaker.tones[i].first, 150 + 10 * static_cast<int>(i % 81));
        EXPECT_EQ(speaker.tones[i].second, 0.1f);
    }
    EXPECT_EQ(speaker.scores, (std::vector<float>{123, 723}));
    // Each sweep holds the game for the 80 tones before its last one; the first sweep's last
    // tone has also ended before the second sweep starts.
    EXPECT_EQ(m.timeline.now() - before, 161 * headless::VirtualTimeline::UnitsPerTick / 10);

    const std::string tones = testing::readFile(machine.tonesPath);
    EXPECT_EQ(std::count(tones.begin(), tones.end(), '\n'), 162);
}

TEST_F(EliminationTest, TheSweepSoundsOverTheBlankedTripleBeforeAnythingDrops) {
    // Looks at the screen when each sweep starts: tones move the clock on, and the window shows
    // the page while they play, so what stands on the screen then is part of the game.
    struct ScreenAtSweep final : Speaker {
        void playTone(std::int16_t frequency, float) override {
            if (frequency == 150)
                shots.emplace_back(page->pagePixels(0).begin(), page->pagePixels(0).end());
        }
        const PageScreen* page = nullptr;
        std::vector<std::vector<Colour>> shots;
    };
    headless::HeadlessMachine& m = *machine.machine;
    ScreenAtSweep speaker;
    speaker.page = &m.screen;
    Program sounding(
        Platform{m.screen, m.keyboard, m.clock, m.random, speaker, m.printer, m.commandRunner});
    testing::fillSyntheticAssets(sounding);
    clearTank(sounding.gameState.tank);
    quorvel::setRows(sounding, {"4.........", "123..555.."});
    sounding.gameState.score = 7;
    drawScoreValue(sounding);
    settleLandingRow(sounding, TankRows);
    ASSERT_EQ(speaker.shots.size(), 2u);

    // What the Tank area and the score text show, given the cells that show a digit.
    struct Shown {
        std::vector<std::tuple<int, int, int>> blocks;  // digit, column, row
        std::string_view score;
    };
    auto expectShows = [&](const Shown& shown, std::span<const Colour, PageBytes> page,
                           const char* when) {
        ExpectedPage expected;
        for (const auto& [digit, column, row] : shown.blocks)
            expected.put(sounding.digitClips[static_cast<std::size_t>(digit)],
                         cellOrigin(column, row).x, cellOrigin(column, row).y);
        expected.text(sounding, shown.score, ScoreValueX, ScoreLineY);
        EXPECT_EQ(testing::differences(expected, page, 21, 31, 270, 330),
                  std::vector<std::string>{})
            << when;
        EXPECT_EQ(testing::differences(expected, page, ScoreValueX, ScoreLineY, ScoreValueX + 29,
                                       ScoreLineY + 9),
                  std::vector<std::string>{})
            << when;
    };
    auto shot = [&](std::size_t n) {
        return std::span<const Colour, PageBytes>(speaker.shots[n].data(), PageBytes);
    };
    // The first sweep: 1 2 3 are black, the 4 still stands above them, the old score shows.
    expectShows({{{4, 1, 11}, {5, 6, 12}, {5, 7, 12}, {5, 8, 12}}, "7"}, shot(0), "first sweep");
    // The second: the 4 has dropped, 5 5 5 are black and the score of the first shows.
    expectShows({{{4, 1, 12}}, "130"}, shot(1), "second sweep");
    expectShows({{{4, 1, 12}}, "730"}, m.screen.pagePixels(0), "afterwards");
}

TEST_F(EliminationTest, WithSoundOffEliminationsAreSilentAndTakeNoTime) {
    setRows({"123..555.."});
    const long long before = machine.machine->timeline.now();
    settleLandingRow(program, TankRows);
    EXPECT_EQ(program.gameState.score, 723);
    EXPECT_EQ(machine.machine->timeline.now(), before);
    EXPECT_EQ(testing::readFile(machine.tonesPath), "");
}

struct CollapseCase {
    const char* name;
    Rows before;  // rows 1 to 12 of column 4 only, top first
    int removedRow;
    Rows after;
};

TEST_F(EliminationTest, ACollapsingColumnTakesItsPicturesDown) {
    // Column 4 from row 1 (left) to row 12 (right).
    const CollapseCase cases[] = {
        {"run from row 8", {".......12345"}, 10, {"........1245"}},
        {"full column", {"123456789012"}, 5, {".12346789012"}},
        {"removed cell is the top of the run", {".........345"}, 10, {"..........45"}},
        {"row 1", {"123456789012"}, 1, {".23456789012"}},
    };
    for (const CollapseCase& c : cases) {
        SetUp();
        for (int row = 1; row <= TankRows; ++row) {
            const char digit = c.before[0][static_cast<std::size_t>(row - 1)];
            if (digit != '.') {
                setCell(program.gameState.tank, 4, row, digit - '0');
                drawBlock(program, digit - '0', 4, row);
            }
        }
        // The picture of the removed cell is blanked before the collapse, as an elimination does.
        blankCell(program, 4, c.removedRow);
        // Neighbours that must not move: a block beside the column, in the rows that change.
        setCell(program.gameState.tank, 3, TankRows, 7);
        drawBlock(program, 7, 3, TankRows);
        collapseAndShow(c.removedRow);

        std::string column;
        for (int row = 1; row <= TankRows; ++row) {
            const int value = cellValue(program.gameState.tank, 4, row);
            column += value == EmptyCell ? '.' : static_cast<char>('0' + value);
        }
        EXPECT_EQ(column, c.after[0]) << c.name;
        EXPECT_EQ(picturesOutOfStep(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(EliminationTest, PicturesMoveNoFurtherThanTheEmptyCellAboveTheRun) {
    setRows({"...2......", "...5......"});
    blankCell(program, 4, 12);
    // A mark drawn two cells above the run, outside the grid, shows where the moving stopped:
    // the empty cell just above the run is moved down, the one above that is left alone.
    const CellRect mark = cellRect(4, 9);
    program.platform.screen.fillBox(mark.topLeft.x, mark.topLeft.y, mark.bottomRight.x,
                                    mark.bottomRight.y, 4);
    collapseAndShow(12);
    EXPECT_EQ(rowsNow(4),
              (std::vector<std::string>{"..........", "..........", "..........", "...2......"}));
    EXPECT_EQ(testing::pixelAt(machine.machine->screen, 0, mark.topLeft.x, mark.topLeft.y), 4);
    EXPECT_EQ(testing::pixelAt(machine.machine->screen, 0, mark.bottomRight.x, mark.bottomRight.y),
              4);
}

}  // namespace
}  // namespace quorvel
