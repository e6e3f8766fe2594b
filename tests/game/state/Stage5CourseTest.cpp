// Stage 5: one grid repeated in all fifteen flamed sections, the ribbed frame and two bars.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

// The grid is described twice, as a drawing and through fromParts(), and the stage data is
// compared with the drawing once the two agree. The later tests then need only one section, or one
// block for the seams.
constexpr int kStage = 5;
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

// The frame and the bars, built from their description rather than from the drawing.
Grid fromParts() {
    // Only burning cells are written below, so this relies on a new Grid starting without flames.
    Grid g;
    for (int r = 0; r < kRows; ++r) {
        g.cells[r][0] = g.cells[r][11] = 1;
    }
    // Ribs fall on rows 3, 7, 11, 15, 19 and 23. Since 24 is a multiple of 4, the spacing carries
    // on into the next section.
    for (int r = 3; r < kRows; r += 4) {
        g.cells[r][1] = g.cells[r][10] = 1;
    }
    // Both bars begin and end on a rib row, here 3 and 7.
    for (int r = 3; r <= 7; ++r) {
        g.cells[r][5] = 1;
    }
    for (int r = 15; r <= 19; ++r) {
        g.cells[r][6] = 1;
    }
    return g;
}

}  // namespace

TEST(Stage5Course, AllFlamedSectionsHoldTheOneGrid) {
    const Grid grid = drawn({
        "XX........XX", "X..........X", "X..........X", "X..........X", "XX....X...XX",
        "X.....X....X", "X.....X....X", "X.....X....X", "XX....X...XX", "X..........X",
        "X..........X", "X..........X", "XX........XX", "X..........X", "X..........X",
        "X..........X", "XX...X....XX", "X....X.....X", "X....X.....X", "X....X.....X",
        "XX...X....XX", "X..........X", "X..........X", "X..........X",
    });
    EXPECT_EQ(grid, fromParts());
    // Walls 48, ribs 12 and bars 10.
    EXPECT_EQ(flameCount(grid), 70);
    int total = 0;
    for (int s = 0; s < 20; ++s) {
        SCOPED_TRACE(testing::Message() << "section " << s);
        if (s % 4 == 0) {
            EXPECT_TRUE(isEmpty(section(s)));
        } else {
            EXPECT_EQ(section(s), grid);
        }
        total += flameCount(section(s));
    }
    // Fifteen flamed sections of 70 flames each.
    EXPECT_EQ(total, 1050);
    // That grid occurs in no other stage.
    for (int stage = 0; stage < 7; ++stage) {
        for (int s = 0; s < 20; ++s) {
            if (stage != kStage) {
                EXPECT_NE(tableGrid(stage, s), grid) << stage << "/" << s;
            }
        }
    }
    EXPECT_TRUE(isEmpty(tableGrid(6, 0))) << "after section 19 comes an empty section";
}

TEST(Stage5Course, RowsSymmetryAndFreeRuns) {
    const Grid g = section(1);
    EXPECT_EQ(rowText(g, 3), "XX...X....XX");
    EXPECT_EQ(rowText(g, 19), "XX....X...XX");
    EXPECT_EQ(rowText(mirrored(g), 15), rowText(g, 3));
    // The upper half is the mirror image of the lower half, so the pattern has a period of 24 rows
    // but changes sides after 12.
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(rowText(mirrored(g), r + 12), rowText(g, r)) << "row " << r;
    }
    EXPECT_NE(mirrored(g), g);
    // A half turn takes the bar on rows 3 to 7 to rows 16 to 20, one row above the real bar on
    // rows 15 to 19.
    EXPECT_NE(mirrored(upsideDown(g)), g) << "not symmetric under a half turn";

    // Groups rows with identical free runs; both ends of a run are inclusive. Rows 3 and 7 leave
    // columns 2 to 4 and 6 to 9, so the longest run there is 4.
    const struct {
        std::vector<int> rows;
        std::vector<FreeRun> runs;
    } table[] = {
        {{0, 1, 2, 8, 9, 10, 12, 13, 14, 20, 21, 22}, {{1, 10}}},
        {{11, 23}, {{2, 9}}},
        {{3, 7}, {{2, 4}, {6, 9}}},
        {{4, 5, 6}, {{1, 4}, {6, 10}}},
        {{15, 19}, {{2, 5}, {7, 9}}},
        {{16, 17, 18}, {{1, 5}, {7, 10}}},
    };
    int rowsSeen = 0;
    for (const auto& kind : table) {
        for (int r : kind.rows) {
            EXPECT_EQ(freeRuns(g, r), kind.runs) << "row " << r;
            EXPECT_GE(longestFreeRun(g, r), 4);
            ++rowsSeen;
        }
    }
    // Guards the table itself: a row dropped from its lists would otherwise go untested without
    // notice.
    EXPECT_EQ(rowsSeen, 24);
}

TEST(Stage5Course, RibsAndBarsKeepTheirSpacingAcrossSeams) {
    // Stacked block of three sections: ribs every 4 rows, bars every 12 rows alternating columns.
    std::vector<int> ribRows;
    std::vector<std::pair<int, int>> barStarts;  // (stage row, column)
    // One block is enough to cover two seams between flamed sections.
    for (int s : {1, 2, 3}) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            if (g.at(r, 1) == 1) {
                EXPECT_EQ(g.at(r, 10), 1);
                ribRows.push_back(stageRow(s, r));
            }
            for (int c : {5, 6}) {
                // A bar starts where the cell below is free. On row 0 there is no cell below, so
                // the test for r == 0 comes first and avoids reading row -1.
                if (g.at(r, c) == 1 && (r == 0 || g.at(r - 1, c) == 0)) {
                    barStarts.push_back({stageRow(s, r), c});
                }
            }
        }
    }
    ASSERT_EQ(ribRows.size(), 18u);
    for (std::size_t i = 1; i < ribRows.size(); ++i) {
        // Across a seam, row 23 is followed by row 3 of the next section: 24 + 3 - 23 = 4.
        EXPECT_EQ(ribRows[i] - ribRows[i - 1], 4);
    }
    ASSERT_EQ(barStarts.size(), 6u);
    for (std::size_t i = 1; i < barStarts.size(); ++i) {
        EXPECT_EQ(barStarts[i].first - barStarts[i - 1].first, 12);
        EXPECT_NE(barStarts[i].second, barStarts[i - 1].second);
        // A bar covers five rows, so its last row is its start plus 4, and 12 - 4 - 1 = 7 rows
        // remain.
        EXPECT_EQ(barStarts[i].first - (barStarts[i - 1].first + 4) - 1, 7) << "rows without a bar";
    }
}
