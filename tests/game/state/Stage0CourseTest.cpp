// Stage 0: short pieces, no walls, five blocks of their own character.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

// Both constants drive the helpers and loops below: section() reads its grids from this stage
// alone.
constexpr int kStage = 0;
// Leaves out 0, 4, 8, 12 and 16, so a block is the three sections 4 * block + 1 to 4 * block + 3.
// Tests that take front() or back() of flameRows() rely on a section having at least one flame.
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

// Expands inclusive row ranges, so {{1, 1}, {4, 6}} becomes 1, 4, 5, 6. The result is compared
// with flameRows() as a vector, so the ranges must be listed in ascending order; a range whose end
// lies below its start adds nothing.
std::vector<int> rows(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> out;
    for (auto [from, to] : ranges) {
        for (int r = from; r <= to; ++r) {
            out.push_back(r);
        }
    }
    return out;
}

// Diagonal neighbours count as touching, and so does a cell with itself, so callers must pass two
// different cells.
bool touches(Pos a, Pos b) { return std::abs(a.row - b.row) <= 1 && std::abs(a.column - b.column) <= 1; }

}  // namespace

TEST(Stage0Course, RowsWithFlamesPerSection) {
    const std::map<int, std::vector<int>> expected = {
        {1, rows({{1, 1}, {4, 4}, {8, 14}, {17, 17}, {22, 22}})},
        {2, rows({{1, 1}, {4, 6}, {10, 10}, {16, 16}, {21, 21}})},
        {3, rows({{3, 7}, {13, 13}, {18, 18}, {23, 23}})},
        {5, rows({{0, 2}, {6, 6}, {9, 9}, {11, 12}, {14, 16}, {19, 23}})},
        {6, rows({{3, 4}, {6, 7}, {10, 11}, {13, 16}, {19, 19}, {22, 23}})},
        {7, rows({{4, 5}, {8, 10}, {16, 18}, {23, 23}})},
        {9, rows({{1, 7}, {12, 14}, {21, 21}})},
        {10, rows({{2, 6}, {11, 15}, {21, 23}})},
        {11, rows({{5, 8}, {13, 15}, {21, 22}})},
        {13, rows({{3, 6}, {8, 16}, {18, 22}})},
        {14, rows({{3, 14}, {17, 22}})},
        {15, rows({{0, 6}, {10, 23}})},
        {17, {2, 7, 12, 17, 21}},
        {18, {2, 7, 12, 17, 22}},
        {19, {3, 8, 13, 18, 23}},
    };
    for (const auto& [s, flameRowList] : expected) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        // Whole vectors are compared, so a flame row that is missing, added or out of order fails,
        // not just a wrong number of rows.
        EXPECT_EQ(flameRows(section(s)), flameRowList);
    }
}

TEST(Stage0Course, BlocksHoldTheirFlames) {
    // The last total follows from the row loads checked further down: sections 17 and 18 hold 5
    // rows of 3, and section 19 holds 2 rows of 3 and 3 rows of 4, so 15 + 15 + 18 = 48.
    const int blockTotals[] = {80, 69, 84, 92, 48};
    for (int block = 0; block < 5; ++block) {
        int total = 0;
        for (int k = 1; k <= 3; ++k) {
            total += flameCount(section(4 * block + k));
        }
        EXPECT_EQ(total, blockTotals[block]) << "block " << block;
    }
}

TEST(Stage0Course, OnlyTwoRowsComeDownToTwoFreeCellsAndNoRowHoldsMoreThanTen) {
    // Collects the offending rows over all sections first and compares the sets once at the end,
    // so a new narrow row fails as surely as a vanished one.
    std::set<std::pair<int, int>> narrow;
    std::map<std::pair<int, int>, int> heavy;
    for (int s : kFlamed) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            if (flameCount(g, r) == 0) {
                continue;
            }
            EXPECT_GE(longestFreeRun(g, r), 2) << s << "/" << r;
            // Since a run below 2 already fails above, a row recorded here normally has a longest
            // free run of exactly 2.
            if (longestFreeRun(g, r) < 3) {
                narrow.insert({s, r});
            }
            EXPECT_LE(flameCount(g, r), 10);
            // Seven flames or more make a row heavy. Narrow and heavy are independent: row 22 of
            // section 11 has only five flames, yet they are spread so that the two cells at its
            // right end are the longest run.
            if (flameCount(g, r) > 6) {
                heavy[{s, r}] = flameCount(g, r);
            }
        }
    }
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    EXPECT_EQ(narrow, (std::set<std::pair<int, int>>{{9, 21}, {11, 22}}));
    EXPECT_EQ(rowText(section(9), 21), "XXXXXXXXXX..");
    EXPECT_EQ(rowText(section(11), 22), ".X.X.X.X.X..");
    EXPECT_EQ(heavy, (std::map<std::pair<int, int>, int>{{{9, 14}, 7}, {{9, 21}, 10}}));
}

TEST(Stage0Course, LastBlockHoldsSingleFlamesInAFiveRowRhythm) {
    for (int s : {17, 18, 19}) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const std::vector<Pos> all = flames(section(s));
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Starts behind i, so each pair is checked once and no flame is compared with itself,
            // which touches() would report.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(touches(all[i], all[j])) << all[i] << " " << all[j];
            }
        }
        for (int r : flameRows(section(s))) {
            // Only the upper three rows of section 19 carry a fourth flame; its rows 3 and 8 keep
            // to three like the rest of the block.
            const bool four = s == 19 && (r == 13 || r == 18 || r == 23);
            EXPECT_EQ(flameCount(section(s), r), four ? 4 : 3) << "row " << r;
        }
    }
    // Across the seams the spacing stays five rows.
    EXPECT_EQ(stageRow(18, flameRows(section(18)).front()) - stageRow(17, flameRows(section(17)).back()), 5);
    // The last flame row of section 18 is 22 and the first of section 19 is 3. With 24 rows to a
    // section that is 24 + 3 - 22 = 5.
    EXPECT_EQ(stageRow(19, flameRows(section(19)).front()) - stageRow(18, flameRows(section(18)).back()), 5);
    // Recurring row patterns.
    for (auto [s, r] : {std::pair{17, 2}, {17, 12}, {18, 12}}) {
        EXPECT_EQ(rowText(section(s), r), ".X...X....X.") << s << "/" << r;
    }
    for (int r : {7, 17}) {
        EXPECT_EQ(rowText(section(18), r), "...X..X..X..") << r;
    }
}

TEST(Stage0Course, OnlySection7IsSymmetric) {
    for (int s : kFlamed) {
        // Comparing the two truth values checks both directions at once: section 7 must equal its
        // mirror image and the others must differ from theirs.
        EXPECT_EQ(mirrored(section(s)) == section(s), s == 7) << "section " << s;
    }
}

TEST(Stage0Course, FreeRowsBetweenConsecutiveSections) {
    // Lists the two inner seams of each block. Both neighbours of such a seam hold flames, which
    // front() and back() below depend on.
    const struct {
        int lower;
        int freeRows;
    } seams[] = {{1, 2}, {2, 5}, {5, 3}, {6, 4}, {9, 4}, {10, 5}, {13, 4}, {14, 1}, {17, 4}, {18, 4}};
    for (const auto& seam : seams) {
        SCOPED_TRACE(testing::Message() << "sections " << seam.lower << " and " << seam.lower + 1);
        const int top = flameRows(section(seam.lower)).back();
        const int bottom = flameRows(section(seam.lower + 1)).front();
        // Adds the free rows above the last flame row of the lower section to those below the
        // first one of the upper section. For sections 1 and 2 that is 23 - 22 + 1 = 2.
        EXPECT_EQ(kRows - 1 - top + bottom, seam.freeRows);
    }
    // These two flames lie on either side of the tightest seam in the table: row 22 below, row 0
    // above, and only row 23 free between them.
    EXPECT_EQ(section(14).at(22, 6), 1);
    EXPECT_EQ(section(15).at(0, 0), 1);
}

TEST(Stage0Course, BottomAndTopRows) {
    std::set<int> withRow0;
    std::set<int> withRow23;
    for (int s : kFlamed) {
        if (flameCount(section(s), 0) > 0) {
            withRow0.insert(s);
        }
        // Row 23 is the top row of a section and row 0 the bottom one.
        if (flameCount(section(s), 23) > 0) {
            withRow23.insert(s);
        }
    }
    EXPECT_EQ(withRow0, (std::set<int>{5, 15}));
    EXPECT_EQ(rowText(section(5), 0), ".X..........");
    EXPECT_EQ(rowText(section(15), 0), "X...........");
    EXPECT_EQ(withRow23, (std::set<int>{3, 5, 6, 7, 10, 15, 19}));
}

TEST(Stage0Course, NoWallsNoClustersAndVerticalBarsOnlyAtTheEdges) {
    for (int s : kFlamed) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const Grid g = section(s);
        for (int c = 0; c < kColumns; ++c) {
            int run = 0;
            // Runs one step past the top row so that a bar reaching row 23 is still closed and
            // judged. The bounds test has to come before at(), which would otherwise be asked for
            // row kRows.
            for (int r = 0; r <= kRows; ++r) {
                if (r < kRows && g.at(r, c) == 1) {
                    ++run;
                    continue;
                }
                // Stacks of one or two flames are allowed in any column; from three up they count
                // as a bar, which must stand in column 0, 1 or 11 and be at most 7 high.
                if (run >= 3) {
                    EXPECT_TRUE(c == 0 || c == 1 || c == 11) << "vertical bar in column " << c;
                    EXPECT_LE(run, 7);
                }
                run = 0;
            }
        }
        // A plus needs a neighbour on all four sides, so its centre cannot lie in an outer row or
        // column, and the lookups stay inside the grid.
        for (int r = 1; r < kRows - 1; ++r) {
            for (int c = 1; c < kColumns - 1; ++c) {
                const bool plusShape = g.at(r, c) && g.at(r - 1, c) && g.at(r + 1, c) && g.at(r, c - 1) &&
                                       g.at(r, c + 1);
                EXPECT_FALSE(plusShape) << "plus at " << Pos{r, c};
            }
        }
    }
}

TEST(Stage0Course, ThirdBlockStacksThreeGroups) {
    for (int s : {9, 10, 11}) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        std::vector<int> low, middle, high;
        // Rows arrive in ascending order, so in each group front() is the lowest row and back()
        // the highest. The gap checks below need that.
        for (int r : flameRows(section(s))) {
            if (r >= 1 && r <= 8) {
                low.push_back(r);
            } else if (r >= 11 && r <= 15) {
                middle.push_back(r);
            } else if (r >= 21 && r <= 23) {
                high.push_back(r);
            } else {
                ADD_FAILURE() << "flame row " << r << " outside the three groups";
            }
        }
        // An assertion rather than an expectation, because front() and back() must not be called
        // on an empty group.
        ASSERT_FALSE(low.empty() || middle.empty() || high.empty());
        EXPECT_EQ(middle.front() - low.back() - 1, 4);
        // Section 9 has groups at rows 1 to 7, 12 to 14 and 21, giving gaps of 12 - 7 - 1 = 4 and
        // 21 - 14 - 1 = 6.
        const int upperGap = high.front() - middle.back() - 1;
        EXPECT_TRUE(upperGap == 5 || upperGap == 6) << upperGap;
    }
}

TEST(Stage0Course, DrawnSections) {
    // The drawing reads like the screen: the first string is row 23 and the last is row 0, so the
    // bar of ten in the third string is row 21.
    EXPECT_EQ(section(9), drawn({
                              "............", "............", "XXXXXXXXXX..", "............",
                              "............", "............", "............", "............",
                              "............", ".....XXXXXXX", "....X.......", "...X........",
                              "............", "............", "............", "............",
                              "......XXXX..", ".....X......", "....X.......", "...X........",
                              "..X.........", ".X..........", "X...........", "............",
                          }));
    EXPECT_EQ(section(19), drawn({
                               "X..X...X.X..", "............", "............", "............",
                               "............", "..X...X..X.X", "............", "............",
                               "............", "............", "...X.X..X..X", "............",
                               "............", "............", "............", "..X..X....X.",
                               "............", "............", "............", "............",
                               ".X....X..X..", "............", "............", "............",
                           }));
}

TEST(Stage0Course, SingleFlames) {
    std::map<int, std::vector<Pos>> outsideTheLastBlock;
    int total = 0;
    for (int s : kFlamed) {
        for (const auto& shape : shapes(section(s))) {
            if (shape.size() != 1) {
                continue;
            }
            ++total;
            // All 48 flames of the last block stand alone, so they are only counted. The remaining
            // 64 - 48 = 16 are pinned cell by cell. A section gets a map entry only when it has
            // such a flame, so an unexpected section fails the comparison too.
            if (s < 17) {
                outsideTheLastBlock[s].push_back(shape.front());
            }
        }
    }
    EXPECT_EQ(total, 64);
    EXPECT_EQ(outsideTheLastBlock, (std::map<int, std::vector<Pos>>{
                                       {2, {{21, 4}, {21, 7}}},
                                       {3, {{13, 0}, {13, 11}}},
                                       {5, {{23, 0}}},
                                       {6, {{23, 0}}},
                                       {7, {{23, 0}, {23, 2}, {23, 9}, {23, 11}}},
                                       {11, {{22, 3}, {22, 5}, {22, 7}, {22, 9}}},
                                       {13, {{3, 11}, {14, 0}}},
                                   }));
}
