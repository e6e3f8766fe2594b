// Stage 1: five families of larger shapes; ways through a section, bands of flame rows, shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

constexpr int kStage = 1;
// Sections 0, 4, 8, 12 and 16 are left out because they hold no flames; each group of three
// between them is one block.
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

using Band = std::pair<int, int>;

// Merges neighbouring flame rows into inclusive (first, last) pairs in a single pass. It needs
// flameRows() in ascending order, since a row is compared only with the end of the latest band.
// Rows 1 to 10, 14 to 18 and 21 to 23 give three bands; a grid without flames gives none.
std::vector<Band> bands(const Grid& g) {
    std::vector<Band> out;
    for (int r : flameRows(g)) {
        if (!out.empty() && out.back().second == r - 1) {
            out.back().second = r;
        } else {
            out.push_back({r, r});
        }
    }
    return out;
}

// One line of expected values for a section. The checks recompute each value from the grid, so a
// change to a section usually means changing several fields together.
struct SectionRow {
    int section;
    int flameRows;
    std::vector<Band> bands;
    // All flame rows, in ascending order, whose longest free run equals tightestRun.
    std::vector<int> tightestRows;
    // The smallest value of longestFreeRun() over the flame rows; rows without flames are not
    // considered.
    int tightestRun;
    // Can be smaller than tightestRun, because the free runs of successive rows need not line up:
    // section 7 leaves at least 4 free cells in each row but only a way of 2.
    int widestWay;
};

// Straight runs of flames in one direction (dr, dc), as lengths with their start cells.
std::vector<std::pair<int, Pos>> straightRuns(const Grid& g, int dr, int dc) {
    std::vector<std::pair<int, Pos>> out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int pr = r - dr;
            const int pc = c - dc;
            // A run is taken up only at its first cell, where the cell before it in the given
            // direction is off the grid or free. Without this a run of 10 would also be reported
            // as runs of 9, 8 and so on.
            const bool startsHere = g.at(r, c) == 1 &&
                                    !(pr >= 0 && pr < kRows && pc >= 0 && pc < kColumns && g.at(pr, pc) == 1);
            if (!startsHere) {
                continue;
            }
            int length = 0;
            // Walks on until the grid ends or a free cell comes; the bounds are tested before
            // at(). A flame on its own yields a run of length 1.
            for (int rr = r, cc = c; rr >= 0 && rr < kRows && cc >= 0 && cc < kColumns && g.at(rr, cc) == 1;
                 rr += dr, cc += dc) {
                ++length;
            }
            out.push_back({length, Pos{r, c}});
        }
    }
    return out;
}

}  // namespace

TEST(Stage1Course, SectionTable) {
    const std::vector<SectionRow> table = {
        {1, 16, {{0, 8}, {13, 15}, {19, 22}}, {14}, 3, 2},
        {2, 18, {{0, 1}, {3, 8}, {10, 10}, {12, 16}, {18, 19}, {22, 23}}, {23}, 4, 3},
        {3, 13, {{0, 0}, {4, 8}, {14, 16}, {20, 23}}, {6, 8}, 3, 3},
        {5, 18, {{1, 10}, {14, 18}, {21, 23}}, {23}, 3, 2},
        {6, 21, {{0, 15}, {18, 21}, {23, 23}}, {21}, 5, 2},
        {7, 11, {{4, 9}, {15, 15}, {20, 23}}, {4, 5, 6, 7, 8, 9, 15}, 4, 2},
        {9, 14, {{2, 5}, {11, 13}, {16, 20}, {22, 23}}, {12, 19}, 5, 4},
        {10, 19, {{0, 5}, {7, 12}, {15, 21}}, {1, 2, 17}, 4, 2},
        {11, 16, {{0, 1}, {3, 10}, {13, 15}, {20, 22}}, {6, 15}, 4, 2},
        {13, 8, {{4, 4}, {6, 6}, {9, 10}, {14, 14}, {19, 19}, {22, 23}}, {14}, 3, 3},
        {14, 9, {{1, 1}, {3, 3}, {5, 5}, {7, 7}, {10, 10}, {15, 15}, {18, 18}, {20, 20}, {23, 23}}, {10, 15}, 3, 3},
        {15, 9, {{3, 3}, {8, 8}, {13, 13}, {16, 19}, {22, 23}}, {3}, 3, 3},
        {17, 17, {{3, 7}, {9, 10}, {12, 13}, {15, 19}, {21, 23}}, {12, 17, 18, 22}, 6, 3},
        {18, 15, {{1, 3}, {7, 9}, {12, 13}, {15, 18}, {21, 23}}, {8, 12, 13}, 4, 3},
        {19, 17, {{2, 4}, {7, 11}, {13, 14}, {16, 19}, {21, 23}}, {3, 10, 18, 22}, 5, 4},
    };
    for (const SectionRow& row : table) {
        SCOPED_TRACE(testing::Message() << "section " << row.section);
        const Grid g = section(row.section);
        EXPECT_EQ(static_cast<int>(flameRows(g).size()), row.flameRows);
        EXPECT_EQ(bands(g), row.bands);
        // Starts at the full width, the longest free run a row can have, so the first flame row
        // can only lower it or leave it.
        int tightest = kColumns;
        for (int r : flameRows(g)) {
            tightest = std::min(tightest, longestFreeRun(g, r));
        }
        std::vector<int> tightestRows;
        // Needs a second pass, because the minimum is known only once all flame rows have been
        // seen.
        for (int r : flameRows(g)) {
            if (longestFreeRun(g, r) == tightest) {
                tightestRows.push_back(r);
            }
        }
        EXPECT_EQ(tightest, row.tightestRun);
        EXPECT_EQ(tightestRows, row.tightestRows);
        EXPECT_EQ(widestWay({g}), row.widestWay);
    }
    // In the sections between the blocks the way spans the full twelve columns.
    for (int s : {0, 4, 8, 12, 16}) {
        EXPECT_EQ(widestWay({section(s)}), 12) << s;
    }
}

TEST(Stage1Course, BlocksHoldTheirFlames) {
    // The last total can be checked against the diagonals test below: 11 + 11 + 12 shapes of two
    // flames make 68.
    const int blockTotals[] = {104, 104, 103, 93, 68};
    for (int block = 0; block < 5; ++block) {
        int total = 0;
        for (int k = 1; k <= 3; ++k) {
            total += flameCount(section(4 * block + k));
        }
        EXPECT_EQ(total, blockTotals[block]) << "block " << block;
    }
}

TEST(Stage1Course, TheWholeStageHasAWayTwoCellsWideAndNoneThree) {
    std::vector<Grid> stacked;
    // Sections are stacked from 0 upwards, with the empty ones included, so that the way has the
    // room between blocks in which to move sideways.
    for (int s = 0; s < 20; ++s) {
        stacked.push_back(section(s));
    }
    // The two checks together fix the width at exactly two. Several sections, such as 1 and 5,
    // already limit it to two on their own; what this adds is that their ways connect across the
    // seams.
    EXPECT_TRUE(hasWay(stacked, 2));
    EXPECT_FALSE(hasWay(stacked, 3));
    EXPECT_EQ(widestWay({section(5), section(6)}), 2);
}

TEST(Stage1Course, RowSpacing) {
    for (int s : kFlamed) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const std::vector<int> rowsWithFlames = flameRows(section(s));
        EXPECT_LE(rowsWithFlames.front(), 4);
        EXPECT_GE(rowsWithFlames.back(), 21);
        for (std::size_t i = 1; i < rowsWithFlames.size(); ++i) {
            // The subtraction of 1 turns a distance into free rows between: adjacent rows give 0,
            // while rows 9 and 15 of section 7 give 5, the largest gap allowed.
            EXPECT_LE(rowsWithFlames[i] - rowsWithFlames[i - 1] - 1, 5);
        }
        if (s % 4 != 3) {  // the next section of the block
            // The last section of a block is excluded because no flamed section follows it, and
            // front() needs at least one flame row. For sections 1 and 2 the gap is 23 - 22 + 0 =
            // 1.
            const int gap = kRows - 1 - rowsWithFlames.back() + flameRows(section(s + 1)).front();
            EXPECT_LE(gap, 4);
        }
    }
    // Free stretches around the empty sections, counted from the last flame row below.
    const struct {
        int empty;
        int freeRows;
    } stretches[] = {{0, 24}, {4, 25}, {8, 26}, {12, 29}, {16, 27}};
    for (const auto& stretch : stretches) {
        // Below section 0 lies the previous stage, so its section 19 supplies the last flame row.
        const Grid below = stretch.empty == 0 ? tableGrid(0, 19) : section(stretch.empty - 1);
        // Three parts are added: the rows left over above the last flame below, the whole empty
        // section, and the rows under the first flame above. For section 12 that is 1 + 24 + 4 =
        // 29.
        const int freeRows = kRows - 1 - flameRows(below).back() + kRows + flameRows(section(stretch.empty + 1)).front();
        EXPECT_EQ(freeRows, stretch.freeRows) << "section " << stretch.empty;
    }
}

TEST(Stage1Course, FreeRunsAndRowLoads) {
    std::set<std::pair<int, int>> exactlyThree;
    std::set<std::pair<int, int>> seven;
    for (int s : kFlamed) {
        const Grid g = section(s);
        for (int r : flameRows(g)) {
            EXPECT_GE(longestFreeRun(g, r), 3) << s << "/" << r;
            EXPECT_LE(flameCount(g, r), 7) << s << "/" << r;
            if (longestFreeRun(g, r) == 3) {
                exactlyThree.insert({s, r});
            }
            if (flameCount(g, r) == 7) {
                seven.insert({s, r});
            }
        }
    }
    // These are the rows listed as tightest in the section table for the sections whose
    // tightestRun is 3, so the two tables must change together.
    EXPECT_EQ(exactlyThree,
              (std::set<std::pair<int, int>>{{1, 14}, {3, 6}, {3, 8}, {5, 23}, {13, 14}, {14, 10}, {14, 15}, {15, 3}}));
    // Seven flames do not by themselves make a row tight: row 21 of section 6 has them side by
    // side at the right and leaves five cells free, while row 23 of section 5 has them in the
    // middle and leaves three.
    EXPECT_EQ(seven, (std::set<std::pair<int, int>>{{5, 23}, {6, 21}, {15, 8}}));
}

TEST(Stage1Course, TheLastTwoBlocksKeepToBarsAndLeftRisingDiagonals) {
    const std::map<int, int> bars = {{13, 10}, {14, 12}, {15, 11}};
    for (auto [s, count] : bars) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        int barCount = 0;
        for (const auto& shape : shapes(section(s))) {
            if (shape.size() == 1) {
                // Section 14 has one flame on its own, at row 18, column 11. It is accepted here
                // but not counted as a bar.
                EXPECT_TRUE(s == 14 && shape.front() == (Pos{18, 11})) << shape.front();
                continue;
            }
            ++barCount;
            EXPECT_GE(shape.size(), 2u);
            EXPECT_LE(shape.size(), 4u);
            // Expects the cells of a shape from left to right: the i-th must lie i columns to the
            // right of the first and in the same row, which rules out gaps, bends and steps.
            for (std::size_t i = 1; i < shape.size(); ++i) {
                EXPECT_EQ(shape[i].row, shape[0].row);
                EXPECT_EQ(shape[i].column, shape[0].column + static_cast<int>(i));
            }
        }
        EXPECT_EQ(barCount, count);
    }
    const std::map<int, int> diagonals = {{17, 11}, {18, 11}, {19, 12}};
    for (auto [s, count] : diagonals) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const auto all = shapes(section(s));
        EXPECT_EQ(static_cast<int>(all.size()), count);
        for (const auto& shape : all) {
            // Must stop the test on a mismatch, since shape[1] is read next.
            ASSERT_EQ(shape.size(), 2u);
            // The lower cell comes first in the shape, so the second must be one row up and one
            // column to the left.
            EXPECT_EQ(shape[1].row, shape[0].row + 1);
            EXPECT_EQ(shape[1].column, shape[0].column - 1) << "rises to the left from " << shape[0];
        }
        EXPECT_EQ(bands(section(s)).size(), 5u);
        EXPECT_GE(bands(section(s)).back().first, 21);
        for (int r = 0; r < kRows; ++r) {
            EXPECT_LE(flameCount(section(s), r), 3);
        }
    }
}

TEST(Stage1Course, LongestStraightRuns) {
    // A multiset, because one section can have several runs of equal length: the three columns of
    // section 5 each give (5, 10).
    std::multiset<std::pair<int, int>> longRuns;  // (section, length) of runs above 6
    for (int s : kFlamed) {
        const Grid g = section(s);
        // Right, up, and the two upward diagonals. The opposite directions would find the same
        // runs again. Only the first entry names std::pair; the type of the others follows from
        // it.
        for (auto [dr, dc] : {std::pair{0, 1}, {1, 0}, {1, 1}, {1, -1}}) {
            for (auto [length, start] : straightRuns(g, dr, dc)) {
                if (length > 6) {
                    longRuns.insert({s, length});
                }
            }
        }
    }
    EXPECT_EQ(longRuns, (std::multiset<std::pair<int, int>>{
                            {5, 10}, {5, 10}, {5, 10}, {5, 7}, {6, 10}, {6, 7}, {6, 7}}));
}

TEST(Stage1Course, ShapesAndSingleFlames) {
    std::map<int, int> singles;
    int bigShapes = 0;
    std::size_t largest = 0;
    for (int s : kFlamed) {
        for (const auto& shape : shapes(section(s))) {
            // Shapes join diagonally too, otherwise the slanted pairs of the last block would turn
            // up here as single flames.
            if (shape.size() == 1) {
                ++singles[s];
            } else {
                ++bigShapes;
                largest = std::max(largest, shape.size());
            }
        }
    }
    EXPECT_EQ(singles, (std::map<int, int>{{2, 3}, {3, 6}, {5, 1}, {6, 1}, {7, 6}, {14, 1}}));
    // Includes the 33 bars and 34 diagonals of the last two blocks, which leaves 53 shapes for the
    // first three.
    EXPECT_EQ(bigShapes, 120);
    EXPECT_EQ(largest, 17u);
}

TEST(Stage1Course, NoGridRepeatsAnotherUnderFlipsAndSmallShifts) {
    std::vector<Grid> table;
    for (int stage = 0; stage < 7; ++stage) {
        for (int s = 0; s < 20; ++s) {
            // This stage is left out here because its own sections are added per section below,
            // where the one under test has to be skipped.
            if (!(stage == kStage) && !isEmpty(tableGrid(stage, s))) {
                table.push_back(tableGrid(stage, s));
            }
        }
    }
    for (int s : kFlamed) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const Grid g = section(s);
        EXPECT_NE(mirrored(g), g) << "no grid of the stage is symmetric";
        std::vector<Grid> others = table;
        for (int t : kFlamed) {
            // The section itself must stay out, since its unshifted form is equal to it.
            if (t != s) {
                others.push_back(section(t));
            }
        }
        // The four forms are the grid, its left-right mirror, its upside-down flip, and both
        // together, which is a half turn. Each is tried at 13 * 7 = 91 shifts.
        for (const Grid& form : {g, mirrored(g), upsideDown(g), mirrored(upsideDown(g))}) {
            for (int dr = -6; dr <= 6; ++dr) {
                for (int dc = -3; dc <= 3; ++dc) {
                    const Grid moved = shifted(form, dr, dc);
                    for (const Grid& other : others) {
                        // Stops at the first match, because these loops make far too many
                        // comparisons to report each one.
                        ASSERT_NE(moved, other) << "shift " << dr << ", " << dc;
                    }
                }
            }
        }
    }
}

TEST(Stage1Course, OrientationSeamsAndCorners) {
    EXPECT_EQ(rowText(section(5), 0), "............");
    EXPECT_EQ(rowText(section(5), 23), "..XXXXXXX...");
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(rowText(section(5), r), ".X....X....X") << r;
    }
    EXPECT_EQ(rowText(section(6), 0), ".....X......");
    EXPECT_EQ(rowText(section(6), 6), "X..........X");
    // Seams between sections.
    EXPECT_EQ(section(6).at(0, 5), 1);
    // Lies directly under the flame at row 0, column 5 of section 6, so the two sections' shapes
    // meet across the seam. The next two pairs of lines pin seams whose flames meet diagonally,
    // one column apart.
    EXPECT_EQ(section(5).at(23, 5), 1);
    EXPECT_EQ(section(2).at(23, 10), 1);
    EXPECT_EQ(section(3).at(0, 11), 1);
    EXPECT_EQ(section(9).at(23, 10), 1);
    EXPECT_EQ(section(10).at(0, 9), 1);
    // Corner cells.
    std::map<std::pair<int, int>, std::set<int>> corners;
    for (int s : kFlamed) {
        for (auto corner : {std::pair{0, 0}, {0, 11}, {23, 0}, {23, 11}}) {
            if (section(s).at(corner.first, corner.second) == 1) {
                corners[corner].insert(s);
            }
        }
    }
    // A corner that no section fills would be created here as an empty set, so it shows up as a
    // failed comparison.
    EXPECT_EQ(corners[std::pair(0, 0)], (std::set<int>{2}));
    EXPECT_EQ(corners[std::pair(0, 11)], (std::set<int>{3, 11}));
    EXPECT_EQ(corners[std::pair(23, 0)], (std::set<int>{2, 6, 13, 15, 18}));
    EXPECT_EQ(corners[std::pair(23, 11)], (std::set<int>{9, 14}));
}

TEST(Stage1Course, DrawnSections) {
    // The first string is row 23 and the last row 0; the ten equal strings near the end are rows
    // 10 down to 1.
    EXPECT_EQ(section(5), drawn({
                              "..XXXXXXX...", "...........X", "..........X.", "............",
                              "............", "....X.......", "...X.X.X....", "X.X...X.....",
                              ".X..........", "...........X", "............", "............",
                              "............", ".X....X....X", ".X....X....X", ".X....X....X",
                              ".X....X....X", ".X....X....X", ".X....X....X", ".X....X....X",
                              ".X....X....X", ".X....X....X", ".X....X....X", "............",
                          }));
    // The rising line that starts at column 5 in the last string reaches the right edge in row 6
    // after seven flames. In that same row a second one starts at column 0 and climbs ten rows.
    EXPECT_EQ(section(6), drawn({
                              "X...........", "............", ".....XXXXXXX", "....X.......",
                              "...X........", "..X.........", "............", "............",
                              ".........X..", "........X...", ".......X....", "......X.....",
                              ".....X......", "....X.......", "...X........", "..X.........",
                              ".X..........", "X..........X", "..........X.", ".........X..",
                              "........X...", ".......X....", "......X.....", ".....X......",
                          }));
}
