// Stage 4: walls with three plus clusters or with scattered single flames inside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

// The two kinds of section need different checks: shapes are reduced to cluster centres by
// clusterCentres(), while single flames are compared cell by cell through interiorFlames(). Both
// leave the walls out first.
constexpr int kStage = 4;
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};
// This list and the next split the flamed sections at section 12. FlamesByMotif makes the same
// split with s < 12, so the two must change together.
const int kClusterSections[] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
const int kSingleSections[] = {13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

// Also handed to shapes() as its cell filter. A cluster centred on column 2 has an arm at column
// 1, right beside the wall, and would merge with it if wall cells took part.
bool interior(Pos p) { return p.column >= 1 && p.column <= 10; }

// Keeps the order in which flames() returns the cells; the expected lists of single flames are
// compared in that order, lowest row first.
std::vector<Pos> interiorFlames(const Grid& g) {
    std::vector<Pos> out;
    for (Pos p : flames(g)) {
        if (interior(p)) {
            out.push_back(p);
        }
    }
    return out;
}

// Centres of the interior shapes, each checked to be a whole plus cluster.
std::vector<Pos> clusterCentres(const Grid& g) {
    std::vector<Pos> out;
    for (const auto& shape : shapes(g, &interior)) {
        // EXPECT with continue is used because a gtest ASSERT cannot stand in a function that
        // returns a value. A shape of another size is reported and skipped, so shape[2] exists
        // below and the caller's count of three fails as well.
        EXPECT_EQ(shape.size(), 5u);
        if (shape.size() != 5) {
            continue;
        }
        const Pos c = shape[2];  // sorted bottom first: lower arm, left arm, centre, ...
        // Written in sorted order, since the vectors are compared element by element. For a centre
        // at row 2, column 3 the cells are (1,3), (2,2), (2,3), (2,4) and (3,3).
        const std::vector<Pos> expected = {{c.row - 1, c.column}, {c.row, c.column - 1}, c,
                                           {c.row, c.column + 1}, {c.row + 1, c.column}};
        EXPECT_EQ(shape, expected) << "a plus cluster around " << c;
        out.push_back(c);
    }
    return out;
}

// The set removes repeated rows and sorts them, so front() is the lowest row with an interior
// flame and back() the highest. For a grid without such flames the result is empty and neither may
// be called.
std::vector<int> interiorRows(const Grid& g) {
    std::set<int> rows;
    for (Pos p : interiorFlames(g)) {
        rows.insert(p.row);
    }
    return {rows.begin(), rows.end()};
}

// Takes the longest free run of each row and returns the smallest of them, that is, the room left
// in the tightest row.
int narrowestRowsLongestRun(const Grid& g) {
    int narrowest = kColumns;
    for (int r = 0; r < kRows; ++r) {
        narrowest = std::min(narrowest, longestFreeRun(g, r));
    }
    return narrowest;
}

}  // namespace

TEST(Stage4Course, WallsAndTheFreeRowZero) {
    for (int s = 0; s < 20; ++s) {
        for (int r = 0; r < kRows; ++r) {
            EXPECT_EQ(section(s).at(r, 0), s % 4 != 0 ? 1 : 0) << s << "/" << r;
            EXPECT_EQ(section(s).at(r, 11), s % 4 != 0 ? 1 : 0) << s << "/" << r;
        }
    }
    for (int s : kFlamed) {
        // With row 0 free inside the walls, a section's lowest interior flame cannot touch flames
        // of the section beneath it.
        EXPECT_EQ(rowText(section(s), 0), "X..........X") << s;
        for (int r = 0; r < kRows; ++r) {
            EXPECT_GE(longestFreeRun(section(s), r), 4) << s << "/" << r;
        }
    }
}

TEST(Stage4Course, ClusterSectionsStackThreeClusters) {
    const std::map<int, std::vector<Pos>> expected = {
        {1, {{2, 3}, {11, 8}, {20, 4}}}, {2, {{7, 7}, {16, 2}, {22, 8}}},  {3, {{4, 3}, {11, 8}, {20, 3}}},
        {5, {{4, 8}, {11, 3}, {21, 8}}}, {6, {{4, 3}, {12, 8}, {20, 3}}},  {7, {{4, 9}, {10, 2}, {17, 5}}},
        {9, {{5, 6}, {12, 9}, {18, 2}}}, {10, {{4, 6}, {10, 2}, {18, 8}}}, {11, {{3, 6}, {12, 2}, {19, 8}}},
    };
    // Number of clusters per section with an arm directly beside a wall.
    const std::map<int, int> touchingWall = {{1, 0}, {2, 1}, {3, 0}, {5, 0}, {6, 0}, {7, 2}, {9, 2}, {10, 1}, {11, 1}};
    // Widest free run in the tightest row. In section 7 the centre at column 5 burns columns 4 to
    // 6, leaving 1 to 3 and 7 to 10, so the value is 4.
    const std::map<int, int> narrowest = {{1, 5}, {2, 5}, {3, 6}, {5, 6}, {6, 6}, {7, 4}, {9, 4}, {10, 4}, {11, 4}};
    for (int s : kClusterSections) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        // 48 wall cells plus three clusters of five.
        EXPECT_EQ(flameCount(section(s)), 63);
        const std::vector<Pos> cs = clusterCentres(section(s));
        // Must stop the section here on a mismatch, because cs[0] to cs[2] are read below.
        ASSERT_EQ(cs.size(), 3u);
        EXPECT_EQ(cs, expected.at(s));
        EXPECT_TRUE(cs[0].row >= 2 && cs[0].row <= 7);
        EXPECT_TRUE(cs[1].row >= 10 && cs[1].row <= 16);
        EXPECT_TRUE(cs[2].row >= 17 && cs[2].row <= 22);
        int touching = 0;
        for (int i = 0; i < 3; ++i) {
            // Centres at columns 2 to 9 keep both side arms within the interior columns 1 to 10.
            EXPECT_TRUE(cs[i].column >= 2 && cs[i].column <= 9);
            touching += cs[i].column == 2 || cs[i].column == 9 ? 1 : 0;
            if (i > 0) {
                // Counts the rows between the upper arm of one cluster and the lower arm of the
                // next. Centres on rows 2 and 11 give 10 - 3 - 1 = 6.
                const int freeRows = (cs[i].row - 1) - (cs[i - 1].row + 1) - 1;
                EXPECT_TRUE(freeRows >= 3 && freeRows <= 7) << freeRows;
            }
        }
        EXPECT_EQ(touching, touchingWall.at(s));
        EXPECT_EQ(narrowestRowsLongestRun(section(s)), narrowest.at(s));
        // Columns up to 5 count as the left half; the middle cluster must lie in the other half
        // from both its neighbours. Section 7 has columns 9, 2, 5 and section 9 has 6, 9, 2, so
        // each has two neighbours in the same half.
        const bool alternates = (cs[1].column <= 5) != (cs[0].column <= 5) && (cs[1].column <= 5) != (cs[2].column <= 5);
        EXPECT_EQ(alternates, s != 7 && s != 9);
    }
    // The arms at columns 1 to 3 join the wall into four burning cells in a row.
    EXPECT_EQ(rowText(section(11), 12), "XXXX.......X");
    EXPECT_EQ(rowText(section(9), 12), "X.......XXXX");
}

TEST(Stage4Course, FlamesByMotif) {
    int walls = 0;
    int clusterFlames = 0;
    int singles = 0;
    for (int s : kFlamed) {
        const int inside = static_cast<int>(interiorFlames(section(s)).size());
        // Whatever is not interior is a wall cell, so the wall total needs no column check of its
        // own.
        walls += flameCount(section(s)) - inside;
        (s < 12 ? clusterFlames : singles) += inside;
    }
    EXPECT_EQ(walls, 720);
    // Nine sections with three clusters of five flames.
    EXPECT_EQ(clusterFlames, 135);
    EXPECT_EQ(singles, 70);
}

TEST(Stage4Course, NearVariants) {
    const std::vector<Pos> three = clusterCentres(section(3));
    std::vector<Pos> six = three;
    // Section 6 is section 3 with the middle centre raised from row 11 to row 12.
    six[1].row += 1;
    EXPECT_EQ(clusterCentres(section(6)), six);
    std::vector<Pos> five;
    for (Pos c : three) {
        // Mirrors a column: 3 becomes 8 and 8 becomes 3. Section 5 is this mirror image with its
        // top centre raised from row 20 to 21.
        five.push_back({c.row, 11 - c.column});
    }
    five[2].row += 1;
    EXPECT_EQ(clusterCentres(section(5)), five);
    std::vector<int> columns10, columns11;
    for (Pos c : clusterCentres(section(10))) {
        columns10.push_back(c.column);
    }
    for (Pos c : clusterCentres(section(11))) {
        columns11.push_back(c.column);
    }
    // Sections 10 and 11 share their column sequence and differ in the rows of the centres.
    EXPECT_EQ(columns10, (std::vector<int>{6, 2, 8}));
    EXPECT_EQ(columns11, (std::vector<int>{6, 2, 8}));
}

TEST(Stage4Course, SingleFlameSections) {
    const std::map<int, std::vector<Pos>> expected = {
        {13, {{3, 2}, {4, 6}, {7, 9}, {10, 3}, {12, 7}, {16, 2}, {16, 10}, {20, 5}, {21, 9}, {23, 2}}},
        {14, {{2, 2}, {3, 7}, {7, 4}, {7, 9}, {10, 2}, {12, 6}, {14, 10}, {15, 3}, {18, 2}, {18, 8}, {21, 5}, {22, 9}, {23, 2}}},
        {15, {{3, 2}, {3, 7}, {7, 9}, {8, 5}, {11, 8}, {12, 2}, {15, 5}, {16, 9}, {19, 2}, {21, 7}, {21, 10}, {22, 3}}},
        {17, {{1, 2}, {3, 6}, {3, 9}, {8, 2}, {8, 4}, {10, 9}, {12, 6}, {13, 2}, {16, 1}, {18, 7}, {21, 3}, {21, 9}}},
        {18, {{2, 10}, {3, 2}, {4, 5}, {8, 8}, {10, 2}, {11, 9}, {13, 3}, {16, 6}, {19, 2}, {19, 9}, {23, 4}, {23, 9}}},
        {19, {{1, 9}, {3, 1}, {3, 4}, {7, 6}, {12, 3}, {12, 8}, {14, 9}, {15, 2}, {18, 5}, {20, 8}, {22, 2}}},
    };
    const std::map<int, int> narrowest = {{13, 5}, {14, 4}, {15, 4}, {17, 5}, {18, 4}, {19, 4}};
    for (int s : kSingleSections) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const std::vector<Pos> singles = interiorFlames(section(s));
        EXPECT_EQ(singles, expected.at(s));
        EXPECT_TRUE(singles.size() >= 10 && singles.size() <= 13);
        int atWall = 0;
        for (std::size_t i = 0; i < singles.size(); ++i) {
            // Here an interior flame at column 1 or 10 is one standing directly against a wall;
            // each section must have exactly one.
            atWall += singles[i].column == 1 || singles[i].column == 10 ? 1 : 0;
            // Starting at i + 1 visits each pair once and never compares a flame with itself.
            for (std::size_t j = i + 1; j < singles.size(); ++j) {
                const int dr = std::abs(singles[i].row - singles[j].row);
                const int dc = std::abs(singles[i].column - singles[j].column);
                // Touching includes corners, so both distances must be at most 1 for a failure.
                EXPECT_FALSE(dr <= 1 && dc <= 1) << singles[i] << " touches " << singles[j];
                if (dr == 1) {
                    // Flames on neighbouring rows need at least two free columns between them,
                    // which is stricter than not touching.
                    EXPECT_GE(dc, 3) << singles[i] << " " << singles[j];
                }
            }
        }
        EXPECT_EQ(atWall, 1);
        const std::vector<int> rows = interiorRows(section(s));
        EXPECT_TRUE(rows.size() >= 9 && rows.size() <= 11) << rows.size();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Subtracting the two wall cells leaves the interior flames of the row.
            EXPECT_LE(flameCount(section(s), rows[i]) - 2, 2);
            if (i > 0) {
                // Section 19 reaches the limit between rows 7 and 12: 12 - 7 - 1 = 4.
                EXPECT_LE(rows[i] - rows[i - 1] - 1, 4);
            }
        }
        EXPECT_EQ(narrowestRowsLongestRun(section(s)), narrowest.at(s));
    }
    EXPECT_EQ(rowText(section(19), 3), "XX..X......X");
}

TEST(Stage4Course, SeamsWithinABlock) {
    for (int s : kFlamed) {
        // The section after the third of a block is empty, so interiorRows() would return nothing
        // and front() would have no element to read.
        if (s % 4 == 3) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "sections " << s << " and " << s + 1);
        // Adds the free rows above the last flame of the lower section to those below the first
        // flame of the upper one. Sections 2 and 3 give 23 - 23 + 3 = 3.
        const int freeRows = kRows - 1 - interiorRows(section(s)).back() + interiorRows(section(s + 1)).front();
        EXPECT_GE(freeRows, s < 12 ? 3 : 1);
    }
    // Section 2's top cluster reaches row 23; section 3's bottom cluster starts on row 3.
    EXPECT_EQ(interiorRows(section(2)).back(), 23);
    EXPECT_EQ(interiorRows(section(3)).front(), 3);
    // The tightest seam of the stage.
    EXPECT_EQ(rowText(section(18), 23), "X...X....X.X");
    EXPECT_EQ(rowText(section(19), 1), "X........X.X");
    EXPECT_EQ(rowText(section(19), 0), "X..........X");
}

TEST(Stage4Course, NoRepeatsNoMirrorsNoSymmetry) {
    for (int s : kFlamed) {
        // Checked apart from the loop below, which skips the comparison of a section with itself.
        EXPECT_NE(mirrored(section(s)), section(s)) << s;
        for (int t : kFlamed) {
            if (s != t) {
                EXPECT_NE(section(s), section(t)) << s << " " << t;
                EXPECT_NE(mirrored(section(s)), section(t)) << s << " " << t;
            }
        }
    }
}

TEST(Stage4Course, DrawnSections) {
    EXPECT_EQ(section(1), drawn({
                              "X..........X", "X..........X", "X...X......X", "X..XXX.....X",
                              "X...X......X", "X..........X", "X..........X", "X..........X",
                              "X..........X", "X..........X", "X..........X", "X.......X..X",
                              "X......XXX.X", "X.......X..X", "X..........X", "X..........X",
                              "X..........X", "X..........X", "X..........X", "X..........X",
                              "X..X.......X", "X.XXX......X", "X..X.......X", "X..........X",
                          }));
    // String i shows row 23 - i, so the second string is row 22 with its flame at column 2.
    EXPECT_EQ(section(19), drawn({
                               "X..........X", "X.X........X", "X..........X", "X.......X..X",
                               "X..........X", "X....X.....X", "X..........X", "X..........X",
                               "X.X........X", "X........X.X", "X..........X", "X..X....X..X",
                               "X..........X", "X..........X", "X..........X", "X..........X",
                               "X.....X....X", "X..........X", "X..........X", "X..........X",
                               "XX..X......X", "X..........X", "X........X.X", "X..........X",
                           }));
}
