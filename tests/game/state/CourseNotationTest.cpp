// The notation the course is written in, and that each stage's pieces are laid without overlap.
#include <gtest/gtest.h>

#include "game/state/CommonItem.h"
#include "game/state/course/Course.h"
#include "tests/game/state/HurdleGridView.h"

using course::HurdleGrid;

namespace {

// Copies the notation's grid into the helper type, so that rowText and the comparison with the
// table work on it. Indices carry over unchanged, with row 0 at the bottom.
hurdletest::Grid view(const HurdleGrid& g) {
    hurdletest::Grid out;
    for (int r = 0; r < hurdletest::kRows; ++r) {
        for (int c = 0; c < hurdletest::kColumns; ++c) {
            out.cells[r][c] = g.at(r, c);
        }
    }
    return out;
}

}  // namespace

TEST(CourseNotation, PiecesExpandAsWritten) {
    HurdleGrid g;
    // Both ends of a piece are included, and a diagonal may run downwards: {6, 0} to {4, 2} lays
    // (6, 0), (5, 1) and (4, 2).
    g.row(1, 0, 3).column(1, 8, 10).diagonal({6, 0}, {4, 2}).diagonal({1, 8}, {2, 9}).cell(23, 11);
    const hurdletest::Grid v = view(g);
    EXPECT_EQ(hurdletest::rowText(v, 1), "XXXX....X...");  // the bar and the diagonal's foot
    for (int r : {8, 9, 10}) {
        EXPECT_EQ(hurdletest::rowText(v, r), ".X..........") << r;
    }
    EXPECT_EQ(hurdletest::rowText(v, 6), "X...........");
    EXPECT_EQ(hurdletest::rowText(v, 5), ".X..........");
    EXPECT_EQ(hurdletest::rowText(v, 4), "..X.........");
    EXPECT_EQ(hurdletest::rowText(v, 2), ".........X..");
    EXPECT_EQ(hurdletest::rowText(v, 23), "...........X");
    // One term for each piece, in the order they are laid. The sum matches only if no two pieces
    // share a cell.
    EXPECT_EQ(g.flameCount(), 4 + 3 + 3 + 2 + 1);
    EXPECT_EQ(g.overlapCount(), 0);
}

TEST(CourseNotation, ClustersFramesAndDrawings) {
    HurdleGrid g;
    g.ribbedFrame(19).plus(12, 5);
    const hurdletest::Grid v = view(g);
    EXPECT_EQ(hurdletest::rowText(v, 3), "XX........XX");
    EXPECT_EQ(hurdletest::rowText(v, 19), "XX........XX");
    EXPECT_EQ(hurdletest::rowText(v, 20), "............");
    // The plus is centred on row 12, column 5: three flames in this row and one in row 11, between
    // the frame's walls.
    EXPECT_EQ(hurdletest::rowText(v, 12), "X...XXX....X");
    EXPECT_EQ(hurdletest::rowText(v, 11), "XX...X....XX");
    EXPECT_EQ(g.flameCount(), 50 + 5);

    const HurdleGrid d = HurdleGrid::drawn({
        "X...........", "............", "............", "............", "............",
        "............", "............", "............", "............", "............",
        "............", "............", "............", "............", "............",
        "............", "............", "............", "............", "............",
        "............", "............", "............", "...........X",
    });
    // Drawings list the top row first, so the first line becomes row 23 and the last line row 0.
    EXPECT_EQ(d.at(23, 0), 1);
    EXPECT_EQ(d.at(0, 11), 1);
    EXPECT_EQ(d.flameCount(), 2);
}

TEST(CourseNotation, OverlappingPiecesAreCounted) {
    HurdleGrid g;
    g.row(5, 0, 4).column(2, 3, 7);
    // The bar covers columns 0 to 4 of row 5 and the column covers rows 3 to 7 of column 2. They
    // cross at (5, 2), so 5 + 5 cells give 9 flames and one overlap.
    EXPECT_EQ(g.overlapCount(), 1);
    EXPECT_EQ(g.flameCount(), 9);
}

TEST(CourseNotation, NoSectionOfTheCourseLaysTwoPiecesOnOneCell) {
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int section = 0; section < kSectionCount; ++section) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " section " << section);
            const HurdleGrid g = course::courseGrid(stage, section);
            // Has to be asked of the notation's grid: the table keeps only cell values, where a
            // cell laid twice looks like any other flame.
            EXPECT_EQ(g.overlapCount(), 0);
            EXPECT_EQ(view(g), hurdletest::tableGrid(stage, section)) << "the table holds the grid as written";
        }
    }
}
