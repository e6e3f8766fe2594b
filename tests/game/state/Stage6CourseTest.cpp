// Stage 6: the ribbed frame with each block's motifs inside it; the frame ends on row 19 of
// section 18 and the goal section is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

constexpr int kStage = 6;
// These are the sections from 1 to 18 that are not multiples of 4. EmptySectionsAndTheGoal checks
// the other six, 0, 4, 8, 12, 16 and 19, so a section moved out of one list belongs in the other.
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18};

Grid section(int s) { return tableGrid(kStage, s); }

// The last framed row, counted inclusively: callers test r <= frameTop(s) for framed rows and r >
// frameTop(s) for open ones.
int frameTop(int s) { return s == 18 ? 19 : 23; }

// Over the 24 rows of a section this selects 3, 7, 11, 15, 19 and 23: six ribs in a full section,
// five in section 18.
bool isRibRow(int r) { return r % 4 == 3; }

// The row limit comes first because row 23 of section 18 is a rib row by number but carries no
// frame. A flame at (7, 1) counts as frame; one at (6, 1) does not and would surface as a motif
// cell.
bool inFrame(int s, Pos p) {
    if (p.row > frameTop(s)) {
        return false;
    }
    return p.column == 0 || p.column == 11 || (isRibRow(p.row) && (p.column == 1 || p.column == 10));
}

// Cells keep the order in which flames() lists them. MotifsOfEverySection compares the result
// directly with sorted lists, so that order has to match the ordering of Pos.
std::vector<Pos> motifCells(int s) {
    std::vector<Pos> out;
    for (Pos p : flames(section(s))) {
        if (!inFrame(s, p)) {
            out.push_back(p);
        }
    }
    return out;
}

// The set merges cells that share a row and leaves the rows ascending: the five cells of a bar on
// row 7 give a single 7. The grouping in SpacingOfMotifGroupsWithinBlocks depends on both.
std::vector<int> motifRows(int s) {
    std::set<int> rows;
    for (Pos p : motifCells(s)) {
        rows.insert(p.row);
    }
    return {rows.begin(), rows.end()};
}

std::vector<Pos> sorted(std::vector<Pos> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// plus(4, 4) gives (3,4), (4,3), (4,4), (4,5) and (5,4), so a plus covers three rows and is three
// cells wide on its centre row only.
std::vector<Pos> plus(int r, int c) { return {{r - 1, c}, {r, c - 1}, {r, c}, {r, c + 1}, {r + 1, c}}; }

// Sorting happens after all parts are gathered, so the order in which the shapes are passed does
// not matter.
std::vector<Pos> join(std::initializer_list<std::vector<Pos>> parts) {
    std::vector<Pos> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return sorted(out);
}

}  // namespace

TEST(Stage6Course, EmptySectionsAndTheGoal) {
    for (int s : {0, 4, 8, 12, 16, 19}) {
        EXPECT_TRUE(isEmpty(section(s))) << s;
    }
    EXPECT_EQ(rowText(section(18), 19), "XX...XX...XX");
    for (int r = 20; r < kRows; ++r) {
        // A FreeRun names its first and last column, both inclusive, so {0, 11} is a row without a
        // single flame.
        EXPECT_EQ(freeRuns(section(18), r), (std::vector<FreeRun>{{0, 11}})) << r;
    }
}

// Columns 0, 1, 10 and 11 are pinned cell by cell, flamed or free, which leaves columns 2 to 9 to
// the motifs.
TEST(Stage6Course, EveryFlamedSectionHoldsTheRibbedFrame) {
    for (int s : kFlamed) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        int frame = 0;
        for (int r = 0; r < kRows; ++r) {
            const bool framed = r <= frameTop(s);
            EXPECT_EQ(section(s).at(r, 0), framed ? 1 : 0) << r;
            EXPECT_EQ(section(s).at(r, 11), framed ? 1 : 0) << r;
            EXPECT_EQ(section(s).at(r, 1), framed && isRibRow(r) ? 1 : 0) << r;
            EXPECT_EQ(section(s).at(r, 10), framed && isRibRow(r) ? 1 : 0) << r;
            for (int c : {0, 1, 10, 11}) {
                frame += section(s).at(r, c);
            }
        }
        // A full section has 24 rows of two side cells plus 6 ribs of two, 48 + 12 = 60. Section
        // 18 stops after 20 rows and 5 ribs: 40 + 10 = 50.
        EXPECT_EQ(frame, s == 18 ? 50 : 60);
        for (Pos p : motifCells(s)) {
            EXPECT_TRUE(p.column >= 2 && p.column <= 9) << p;
        }
    }
}

TEST(Stage6Course, MotifsOfEverySection) {
    const std::map<int, std::vector<Pos>> expected = {
        {1, sorted({{5, 3}, {5, 8}, {11, 5}, {12, 4}, {13, 3}, {16, 6}, {16, 7}, {16, 8}, {21, 3}, {22, 4}, {23, 5}})},
        {2, sorted({{4, 6}, {4, 7}, {9, 4}, {10, 5}, {15, 4}, {15, 5}, {20, 6}, {21, 7}, {22, 8}})},
        {3, sorted({{2, 3}, {2, 4}, {7, 6}, {8, 7}, {9, 8}, {12, 4}, {13, 3}, {19, 6}, {19, 7}, {19, 8}, {23, 3}})},
        {5, sorted({{4, 4}, {5, 3}, {5, 5}, {12, 7}, {13, 6}, {13, 8}, {20, 4}, {21, 3}, {21, 5}})},
        {6, sorted({{3, 8}, {4, 7}, {4, 9}, {11, 7}, {12, 6}, {12, 8}, {19, 4}, {20, 3}, {20, 5}})},
        {7, sorted({{3, 8}, {4, 7}, {4, 9}, {9, 4}, {10, 3}, {10, 5}, {18, 7}, {19, 6}, {19, 8}})},
        {9, join({plus(4, 4), plus(13, 7), plus(22, 3)})},
        {10, join({plus(6, 7), plus(19, 5)})},
        {11, join({plus(7, 7), plus(17, 3)})},
        {13, sorted({{5, 4}, {6, 5}, {5, 6}, {6, 7}, {14, 3}, {14, 8}, {20, 4}, {21, 5}, {20, 6}, {21, 7}})},
        {14, sorted({{7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {15, 5}, {15, 6}, {15, 7}, {15, 8}, {15, 9},
                     {23, 2}, {23, 3}, {23, 4}, {23, 5}, {23, 6}})},
        {15, sorted({{7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}, {15, 2}, {15, 3}, {15, 4}, {15, 5}, {15, 6}})},
        {17, sorted({{3, 5}, {3, 6}, {11, 5}, {11, 6}, {19, 5}, {19, 6}})},
        {18, sorted({{3, 5}, {3, 6}, {11, 5}, {11, 6}, {19, 5}, {19, 6}})},
    };
    for (const auto& [s, cells] : expected) {
        EXPECT_EQ(motifCells(s), cells) << "section " << s;
    }
    // Relations between neighbouring grids.
    auto rowsOf = [](int s, int from, int to) {
        std::vector<Pos> out;
        for (Pos p : motifCells(s)) {
            if (p.row >= from && p.row <= to) {
                out.push_back(p);
            }
        }
        return out;
    };
    // The upper bound of 4 keeps out the second vee of section 7, which already starts on row 9,
    // while that of section 6 starts on row 11.
    EXPECT_EQ(rowsOf(6, 3, 4), rowsOf(7, 3, 4)) << "sections 6 and 7 share their lowest vee";
    std::vector<Pos> fifteen;
    for (Pos p : motifCells(14)) {
        // The bar on row 7 would land on row -1 and is dropped. Rows 15 and 23 become 7 and 15,
        // the two bars of section 15.
        if (p.row - 8 >= 0) {
            fifteen.push_back({p.row - 8, p.column});
        }
    }
    EXPECT_EQ(sorted(fifteen), motifCells(15)) << "section 14 moved down 8 rows";
    // Rows 20 to 23 are left out because section 17 keeps its frame there and section 18 is open.
    for (int r = 0; r <= 19; ++r) {
        EXPECT_EQ(rowText(section(18), r), rowText(section(17), r)) << r;
    }
    for (Pos p : motifCells(14)) {
        EXPECT_TRUE(isRibRow(p.row)) << p;
    }
    for (int s : {15, 17, 18}) {
        for (Pos p : motifCells(s)) {
            EXPECT_TRUE(isRibRow(p.row)) << s << " " << p;
        }
    }
}

TEST(Stage6Course, SpacingOfMotifGroupsWithinBlocks) {
    for (int block = 0; block < 5; ++block) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        std::vector<int> rows;
        for (int k = 1; k <= 3; ++k) {
            // Block 0 covers sections 1 to 3 and block 4 covers 17 to 19, where 19 is the empty
            // goal section and adds no rows.
            const int s = 4 * block + k;
            if (s == 19) {
                continue;
            }
            for (int r : motifRows(s)) {
                rows.push_back(stageRow(s, r));
            }
        }
        std::vector<std::pair<int, int>> groups;
        for (int r : rows) {
            // Neighbouring rows join one group, even across a section seam, since stage rows count
            // on through the sections. This needs ascending input, which the section order and
            // motifRows() provide.
            if (!groups.empty() && groups.back().second == r - 1) {
                groups.back().second = r;
            } else {
                groups.push_back({r, r});
            }
        }
        // The minimum number of motif-free rows between two groups. In section 1 a group ends on
        // row 13 and the next begins on row 16, so 16 - 13 - 1 = 2, just enough for block 0.
        const int least = block == 0 ? 2 : block == 1 ? 4 : 5;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_LE(groups[i].second - groups[i].first + 1, 3);
            if (i > 0) {
                EXPECT_GE(groups[i].first - groups[i - 1].second - 1, least) << "at stage row " << groups[i].first;
            }
        }
    }
    // Bars and centre pairs stand exactly 8 stage rows apart, across their seams too.
    std::vector<std::pair<int, bool>> bars;  // (stage row, from the left)
    for (int s : {14, 15}) {
        for (int r : motifRows(s)) {
            // A left bar fills columns 2 to 6 and a right bar 5 to 9, so column 2 alone tells them
            // apart.
            bars.push_back({stageRow(s, r), section(s).at(r, 2) == 1});
        }
    }
    // Section 14 row 7 is stage row 14 * 24 + 7 = 343. The seam lies between 359 (section 14, row
    // 23) and 367 (section 15, row 7), and the sides alternate across it.
    EXPECT_EQ(bars, (std::vector<std::pair<int, bool>>{{343, true}, {351, false}, {359, true}, {367, false}, {375, true}}));
    std::vector<int> centrePairs;
    for (int s : {17, 18}) {
        for (int r : motifRows(s)) {
            centrePairs.push_back(stageRow(s, r));
        }
    }
    EXPECT_EQ(centrePairs, (std::vector<int>{411, 419, 427, 435, 443, 451}));
}

TEST(Stage6Course, FreeRuns) {
    int narrowestWidest = kColumns;
    for (int s : kFlamed) {
        const Grid g = section(s);
        const std::vector<int> rows = motifRows(s);
        for (int r = 0; r < kRows; ++r) {
            SCOPED_TRACE(testing::Message() << "section " << s << " row " << r << " " << rowText(g, r));
            EXPECT_GE(longestFreeRun(g, r), 3);
            narrowestWidest = std::min(narrowestWidest, longestFreeRun(g, r));
            const bool motifRow = std::find(rows.begin(), rows.end(), r) != rows.end();
            if (!motifRow) {
                // Open rows must be tested before ribs, as row 23 of section 18 is both. A rib
                // leaves columns 2 to 9 free, 8 cells; a plain framed row leaves 1 to 10, 10
                // cells.
                EXPECT_EQ(longestFreeRun(g, r), r > frameTop(s) ? 12 : isRibRow(r) ? 8 : 10);
                continue;
            }
            // Bars lie on rib rows, so their row holds 4 frame cells and 5 bar cells, 9 in all.
            const bool bar = (s == 14 || s == 15) && flameCount(g, r) == 9;
            const bool centrePair = s == 17 || s == 18;
            if (bar) {
                const bool left = g.at(r, 2) == 1;
                EXPECT_EQ(freeRuns(g, r), (std::vector<FreeRun>{left ? FreeRun{7, 9} : FreeRun{2, 4}}));
            } else if (centrePair) {
                EXPECT_EQ(freeRuns(g, r), (std::vector<FreeRun>{{2, 4}, {7, 9}}));
            } else if (s == 10 && r == 19) {
                EXPECT_EQ(freeRuns(g, r), (std::vector<FreeRun>{{2, 3}, {7, 9}}));
            } else {
                EXPECT_GE(longestFreeRun(g, r), 4);
            }
        }
    }
    // Together with the lower bound in the loop this shows that 3 is actually reached, not merely
    // respected.
    EXPECT_EQ(narrowestWidest, 3);
    EXPECT_EQ(longestFreeRun(section(10), 19), 3);
}

TEST(Stage6Course, OnlyTheCentrePairSectionsAreSymmetricAndNoGridRepeats) {
    for (int s : kFlamed) {
        EXPECT_EQ(mirrored(section(s)) == section(s), s == 17 || s == 18) << s;
        for (int t : kFlamed) {
            if (s != t) {
                // Sections 17 and 18 agree up to row 19 and differ only through the frame on rows
                // 20 to 23.
                EXPECT_NE(section(s), section(t)) << s << " " << t;
            }
        }
    }
}

TEST(Stage6Course, DrawnSections) {
    // The drawing lists the highest row first, four rows to a line: its first string is row 23 and
    // its last is row 0.
    EXPECT_EQ(section(1), drawn({
                              "XX...X....XX", "X...X......X", "X..X.......X", "X..........X",
                              "XX........XX", "X..........X", "X..........X", "X.....XXX..X",
                              "XX........XX", "X..........X", "X..X.......X", "X...X......X",
                              "XX...X....XX", "X..........X", "X..........X", "X..........X",
                              "XX........XX", "X..........X", "X..X....X..X", "X..........X",
                              "XX........XX", "X..........X", "X..........X", "X..........X",
                          }));
    EXPECT_EQ(section(18), drawn({
                               "............", "............", "............", "............",
                               "XX...XX...XX", "X..........X", "X..........X", "X..........X",
                               "XX........XX", "X..........X", "X..........X", "X..........X",
                               "XX...XX...XX", "X..........X", "X..........X", "X..........X",
                               "XX........XX", "X..........X", "X..........X", "X..........X",
                               "XX...XX...XX", "X..........X", "X..........X", "X..........X",
                           }));
}
