// Stage 2: plus clusters only. The grids are decomposed back into clusters and the rules are
// checked on the centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

constexpr int kStage = 2;
// The numbers skip the sections without flames; three consecutive ones form a block.
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

// Peels clusters off from the bottom: the lowest, leftmost flame left is always the lower arm
// of a cluster. Empty when some flame belongs to no whole cluster.
std::optional<std::vector<Pos>> centres(Grid g) {
    std::vector<Pos> out;
    for (;;) {
        // The peeling depends on flames() listing the lowest row first and, within it, the
        // leftmost cell first. The grid is a copy, so clearing cells leaves the caller's grid
        // alone.
        const std::vector<Pos> left = flames(g);
        if (left.empty()) {
            break;
        }
        // The lowest flame is taken as a lower arm, so the centre is one row above it. In section
        // 19 the first flame is (4, 3), which gives the centre (5, 3).
        const Pos centre{left.front().row + 1, left.front().column};
        const Pos cells[] = {{centre.row - 1, centre.column},
                             {centre.row, centre.column - 1},
                             centre,
                             {centre.row, centre.column + 1},
                             {centre.row + 1, centre.column}};
        for (Pos p : cells) {
            // The bounds are tested before the array is indexed. A cell that an earlier cluster
            // has already claimed is 0 by now, so overlapping clusters are rejected like
            // incomplete ones.
            if (p.row < 0 || p.row >= kRows || p.column < 0 || p.column >= kColumns || g.cells[p.row][p.column] != 1) {
                return std::nullopt;
            }
            // Each round clears five flames or returns, so the outer loop comes to an end.
            g.cells[p.row][p.column] = 0;
        }
        out.push_back(centre);
    }
    // Ascending centres let tests compare whole lists and treat neighbouring entries as the next
    // cluster upwards.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives the five cells without checking bounds, so the centre must lie at least one cell inside
// the edges if the cells are to be looked up in a grid.
std::vector<Pos> plusCells(Pos c) {
    return {{c.row - 1, c.column}, {c.row, c.column - 1}, c, {c.row, c.column + 1}, {c.row + 1, c.column}};
}

// The smallest "rows or columns differ by" over two cells of two clusters.
int separation(Pos a, Pos b, int rowOffsetOfB = 0) {
    // Larger than any distance between cells of two neighbouring sections, so the first pair of
    // cells replaces it.
    int best = 1000;
    for (Pos p : plusCells(a)) {
        for (Pos q : plusCells(b)) {
            // The larger of the row and column differences: 0 for a shared cell, 1 for touching
            // ones, diagonals included. For centres (5, 3) and (5, 8) the arms end in columns 4
            // and 7, so the result is 3. The offset lifts b into the section above.
            const int d = std::max(std::abs(p.row - (q.row + rowOffsetOfB)), std::abs(p.column - q.column));
            best = std::min(best, d);
        }
    }
    return best;
}

}  // namespace

TEST(Stage2Course, EveryGridIsItsClusterCentres) {
    const std::map<int, std::vector<Pos>> expected = {
        {1, {{3, 1}, {7, 6}, {13, 10}, {15, 1}, {22, 7}}},
        {2, {{3, 2}, {8, 10}, {12, 3}, {18, 8}, {20, 1}}},
        {3, {{3, 10}, {6, 3}, {13, 1}, {13, 9}, {20, 5}}},
        {5, {{4, 10}, {6, 2}, {13, 7}, {19, 1}}},
        {6, {{2, 9}, {7, 3}, {15, 1}, {16, 10}}},
        {7, {{1, 5}, {8, 1}, {11, 9}, {17, 4}}},
        {9, {{5, 8}, {8, 1}, {15, 10}, {22, 4}}},
        {10, {{4, 8}, {9, 2}, {15, 10}, {18, 3}}},
        {11, {{2, 7}, {8, 1}, {13, 10}, {18, 4}}},
        {13, {{5, 9}, {8, 1}, {15, 7}, {22, 3}}},
        {14, {{3, 9}, {7, 1}, {13, 7}, {20, 2}}},
        {15, {{4, 10}, {8, 1}, {12, 7}, {19, 2}}},
        {17, {{6, 1}, {6, 10}, {17, 3}, {17, 8}}},
        {18, {{6, 10}, {11, 6}, {18, 1}, {22, 8}}},
        {19, {{5, 3}, {5, 8}, {17, 1}, {17, 10}}},
    };
    // Three sections of five clusters and twelve of four give 63. The column counters tally the
    // clusters whose side arm reaches column 0 or column 11.
    int clusters = 0;
    int inColumn1 = 0;
    int inColumn10 = 0;
    for (const auto& [s, list] : expected) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const auto found = centres(section(s));
        // Has to stop the test, because the optional is dereferenced right after.
        ASSERT_TRUE(found.has_value()) << "a flame outside every plus cluster";
        EXPECT_EQ(*found, list);
        EXPECT_EQ(found->size(), s <= 3 ? 5u : 4u);
        for (Pos c : *found) {
            // A centre in this range keeps its four arms inside the 24 by 12 grid.
            EXPECT_TRUE(c.row >= 1 && c.row <= 22 && c.column >= 1 && c.column <= 10) << c;
            inColumn1 += c.column == 1 ? 1 : 0;
            inColumn10 += c.column == 10 ? 1 : 0;
        }
        clusters += static_cast<int>(found->size());
    }
    EXPECT_EQ(clusters, 63);
    EXPECT_EQ(inColumn1, 15);
    EXPECT_EQ(inColumn10, 12);
}

TEST(Stage2Course, ClustersKeepTheirDistance) {
    // These sections may have clusters closer than 5 to each other; the lower limit of 4, or 3 for
    // an inner pair, still holds for them.
    const std::set<int> fiveExempt = {1, 15, 17, 18, 19};
    for (int s : kFlamed) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        // Relies on the grid splitting into whole clusters, which EveryGridIsItsClusterCentres
        // asserts.
        const std::vector<Pos> cs = *centres(section(s));
        for (std::size_t i = 0; i < cs.size(); ++i) {
            for (std::size_t j = i + 1; j < cs.size(); ++j) {
                const int d = separation(cs[i], cs[j]);
                // The side-by-side clusters in columns 3 and 8 of sections 17 and 19 are the one
                // case allowed a distance of 3. The column test relies on ascending centres, with
                // 3 coming before 8.
                const bool innerPair = (s == 17 || s == 19) && cs[i].row == cs[j].row &&
                                       cs[i].column == 3 && cs[j].column == 8;
                EXPECT_GE(d, 3);
                EXPECT_GE(d, innerPair ? 3 : 4) << cs[i] << " " << cs[j];
                if (!fiveExempt.count(s)) {
                    EXPECT_GE(d, 5) << cs[i] << " " << cs[j];
                }
            }
        }
        // Across the seam with the section directly below (empty sections hold nothing).
        if (s % 4 != 1) {
            const std::vector<Pos> lower = *centres(section(s - 1));
            for (Pos a : lower) {
                for (Pos b : cs) {
                    // Shifting b up by one section puts both clusters on the same scale. Cluster
                    // (22, 7) of section 1 and (3, 2) of section 2, which becomes (27, 2), come
                    // out exactly 4 apart.
                    EXPECT_GE(separation(a, b, kRows), 4) << a << " below " << b;
                }
            }
        }
    }
}

TEST(Stage2Course, FreeRuns) {
    // The three rows of each inner pair fall short of five free cells, so they skip the general
    // rule and have their exact free runs checked below.
    std::set<std::pair<int, int>> innerPairRows = {{17, 16}, {17, 17}, {17, 18}, {19, 4}, {19, 5}, {19, 6}};
    for (int s : kFlamed) {
        const Grid g = section(s);
        for (int r : flameRows(g)) {
            if (innerPairRows.count({s, r})) {
                continue;
            }
            EXPECT_GE(longestFreeRun(g, r), 5) << s << "/" << r << " " << rowText(g, r);
        }
    }
    for (auto [s, r] : {std::pair{17, 17}, {19, 5}}) {
        // Runs are inclusive column pairs. In the centre row the clusters cover columns 2 to 4 and
        // 7 to 9, which leaves three gaps of two cells.
        EXPECT_EQ(freeRuns(section(s), r), (std::vector<FreeRun>{{0, 1}, {5, 6}, {10, 11}})) << s;
    }
    for (auto [s, r] : {std::pair{17, 16}, {17, 18}, {19, 4}, {19, 6}}) {
        // In the arm rows only columns 3 and 8 are taken, so the middle gap widens to four cells.
        EXPECT_EQ(freeRuns(section(s), r), (std::vector<FreeRun>{{0, 2}, {4, 7}, {9, 11}})) << s << "/" << r;
    }
    // An edge pair: 6 free in its centre row, 8 in its arm rows.
    EXPECT_EQ(freeRuns(section(17), 6), (std::vector<FreeRun>{{3, 8}}));
    EXPECT_EQ(freeRuns(section(17), 5), (std::vector<FreeRun>{{0, 0}, {2, 9}, {11, 11}}));
    // Section 3's side-by-side clusters leave columns 3 to 7.
    EXPECT_EQ(freeRuns(section(3), 13), (std::vector<FreeRun>{{3, 7}, {11, 11}}));
}

TEST(Stage2Course, SlalomBounds) {
    for (int s : {5, 9, 10, 11, 13, 14, 15}) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const std::vector<Pos> cs = *centres(section(s));
        // The loop below indexes four centres, so any other number must end the test here.
        ASSERT_EQ(cs.size(), 4u);
        // One box per cluster from the bottom up, switching between the right and the left side.
        const struct {
            int rowFrom, rowTo, columnFrom, columnTo;
        } bounds[] = {{2, 5, 7, 10}, {6, 9, 1, 2}, {12, 15, 7, 10}, {18, 22, 1, 4}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(cs[i].row >= bounds[i].rowFrom && cs[i].row <= bounds[i].rowTo) << cs[i];
            EXPECT_TRUE(cs[i].column >= bounds[i].columnFrom && cs[i].column <= bounds[i].columnTo) << cs[i];
            if (i > 0) {
                // Positive because the centres ascend. Section 5 climbs 2, 7 and 6 rows while
                // moving 8, 5 and 6 columns sideways.
                const int dr = cs[i].row - cs[i - 1].row;
                const int dc = std::abs(cs[i].column - cs[i - 1].column);
                EXPECT_TRUE(dr >= 2 && dr <= 7) << dr;
                EXPECT_TRUE(dc >= 4 && dc <= 9) << dc;
            }
        }
    }
    for (int s : {7, 9, 11, 13, 15}) {
        const auto cs = *centres(section(s));
        // Five sections share a cluster centred on this cell, so moving it in one of them breaks a
        // common feature.
        EXPECT_NE(std::find(cs.begin(), cs.end(), Pos{8, 1}), cs.end()) << s;
    }
    // Section 2 is a slalom of five from the left.
    const auto cs = *centres(section(2));
    for (std::size_t i = 0; i < cs.size(); ++i) {
        // Counting from the bottom, the even positions keep to the left and the odd ones to the
        // right: the columns run 2, 10, 3, 8, 1.
        if (i % 2 == 0) {
            EXPECT_LE(cs[i].column, 3) << cs[i];
        } else {
            EXPECT_GE(cs[i].column, 8) << cs[i];
        }
    }
}

TEST(Stage2Course, SymmetryAndNoRepeats) {
    for (int s : kFlamed) {
        // Mirroring swaps column c with 11 - c, so the pairs 1 and 10, and 3 and 8, map onto each
        // other in sections 17 and 19.
        EXPECT_EQ(mirrored(section(s)) == section(s), s == 17 || s == 19) << s;
    }
    for (int s : kFlamed) {
        for (int t : kFlamed) {
            if (s == t) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "section " << s << " against " << t);
            for (const Grid& form : {section(s), mirrored(section(s)), upsideDown(section(s)),
                                     mirrored(upsideDown(section(s)))}) {
                // Covers each shift that still leaves at least one row and one column of overlap,
                // 47 * 23 positions, for all four orientations.
                for (int dr = -(kRows - 1); dr < kRows; ++dr) {
                    for (int dc = -(kColumns - 1); dc < kColumns; ++dc) {
                        ASSERT_NE(shifted(form, dr, dc), section(t)) << dr << ", " << dc;
                    }
                }
            }
        }
    }
}

TEST(Stage2Course, BottomAndTopRows) {
    // Only sections with a flame in the row get an entry, so an extra section fails the
    // comparison. Centres stay within rows 1 to 22, hence only the tip of a vertical arm can reach
    // row 0 or 23.
    std::map<int, std::string> row0;
    std::map<int, std::string> row23;
    for (int s : kFlamed) {
        if (flameCount(section(s), 0) > 0) {
            row0[s] = rowText(section(s), 0);
        }
        if (flameCount(section(s), 23) > 0) {
            row23[s] = rowText(section(s), 23);
        }
    }
    EXPECT_EQ(row0, (std::map<int, std::string>{{7, ".....X......"}}));
    EXPECT_EQ(row23, (std::map<int, std::string>{{1, ".......X...."},
                                                 {9, "....X......."},
                                                 {13, "...X........"},
                                                 {18, "........X..."}}));
    // Rows holding flames: 12 to 14 in the five-cluster sections, 6 to 12 in the others.
    for (int s : kFlamed) {
        const int n = static_cast<int>(flameRows(section(s)).size());
        // A cluster covers three rows, and clusters that share rows lower the count. Section 2
        // gets 14 instead of 15 because two clusters meet in row 19; section 17 gets 6 because its
        // clusters stand in two level pairs.
        if (s <= 3) {
            EXPECT_TRUE(n >= 12 && n <= 14) << s << ": " << n;
        } else {
            EXPECT_TRUE(n >= 6 && n <= 12) << s << ": " << n;
        }
    }
}

TEST(Stage2Course, DrawnSections) {
    // The first string is row 23. The fifth, row 19, holds the lower arm of the cluster at (20, 1)
    // and the upper arm of the one at (18, 8).
    EXPECT_EQ(section(2), drawn({
                              "............", "............", ".X..........", "XXX.........",
                              ".X......X...", ".......XXX..", "........X...", "............",
                              "............", "............", "...X........", "..XXX.......",
                              "...X........", "............", "..........X.", ".........XXX",
                              "..........X.", "............", "............", "..X.........",
                              ".XXX........", "..X.........", "............", "............",
                          }));
    // The upper pair stands against the edges around row 17 and the lower pair further in around
    // row 5; both are level, which makes the section symmetric.
    EXPECT_EQ(section(19), drawn({
                               "............", "............", "............", "............",
                               "............", ".X........X.", "XXX......XXX", ".X........X.",
                               "............", "............", "............", "............",
                               "............", "............", "............", "............",
                               "............", "...X....X...", "..XXX..XXX..", "...X....X...",
                               "............", "............", "............", "............",
                           }));
}
