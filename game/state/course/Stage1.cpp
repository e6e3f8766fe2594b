// Stage 1: larger shapes in five families, one per block: mixed short shapes, long shapes,
// arches, horizontal bars and 2-cell diagonals rising to the left. Sections 5 and 6 are drawn
// in full; the others list their pieces bottom first.
#include "game/state/course/Course.h"

namespace course {

namespace {

// Adds pieces to an empty grid of 24 rows and 12 columns. row takes its row and then the first and
// last column, but column takes its column and then the first and last row: column(8, 20, 23) is
// column 8, rows 20 to 23. cell and the ends of a diagonal name the row first. The function must
// stay constexpr, because stage1Rows evaluates it at compile time.
constexpr HurdleGrid written(int section) {
    HurdleGrid g;
    switch (section) {
    case 1:
        // Pieces can join into one shape. The diagonal from {19, 0} climbs to its peak at {22, 3},
        // and the one listed last continues it downwards through {21, 4} to {20, 5}, so moving
        // either one breaks the arch.
        g.diagonal({0, 1}, {1, 0}).diagonal({1, 4}, {3, 2}).column(9, 1, 6).column(1, 6, 7)
            .diagonal({6, 8}, {8, 6}).row(8, 2, 3).diagonal({13, 9}, {15, 11}).row(14, 2, 6)
            .diagonal({19, 0}, {22, 3}).diagonal({19, 9}, {21, 11}).diagonal({20, 5}, {21, 4});
        break;
    case 2:
        g.row(0, 0, 1).diagonal({0, 8}, {1, 9}).cell(1, 7).row(3, 10, 11).column(5, 4, 8)
            .cell(4, 9).diagonal({5, 0}, {6, 1}).cell(8, 7).cell(10, 9).diagonal({12, 3}, {15, 0})
            .diagonal({12, 10}, {13, 11}).row(15, 6, 7).row(16, 3, 5).diagonal({18, 1}, {19, 2})
            .diagonal({22, 1}, {23, 0}).diagonal({22, 7}, {23, 8}).diagonal({22, 9}, {23, 10})
            .cell(22, 11).cell(23, 5);
        break;
    case 3:
        // The three short diagonals from row 14 and the cell at {15, 11} make one row of teeth:
        // columns 5, 7 and 9 burn in row 14, columns 6, 8, 10 and 11 in row 15.
        g.cell(0, 11).column(1, 4, 6).column(9, 5, 8).column(5, 6, 7).cell(8, 0).row(8, 3, 5)
            .diagonal({14, 5}, {15, 6}).diagonal({14, 7}, {15, 8}).diagonal({14, 9}, {15, 10})
            .diagonal({15, 1}, {16, 0}).cell(15, 11).cell(20, 1).cell(20, 3).column(8, 20, 23)
            .cell(20, 10).cell(22, 1);
        break;
    case 5:  // the densest section of the stage: three fences, a zigzag, a long bar on top
        // The strings run from row 23 down to row 0, the reverse of the piece lists, and a
        // character's position is its column: the first string fills columns 2 to 8 of row 23. The
        // fences stand in columns 1, 6 and 11 of rows 1 to 10, which leaves lanes four columns
        // wide between them. The zigzag has one flame in each of columns 0 to 7, within rows 15 to
        // 18.
        g = HurdleGrid::drawn({
            "..XXXXXXX...",  // row 23
            "...........X",
            "..........X.",
            "............",  // row 20
            "............",
            "....X.......",
            "...X.X.X....",
            "X.X...X.....",
            ".X..........",  // row 15
            "...........X",
            "............",
            "............",
            "............",
            ".X....X....X",  // row 10
            ".X....X....X",
            ".X....X....X",
            ".X....X....X",
            ".X....X....X",
            ".X....X....X",  // row 05
            ".X....X....X",
            ".X....X....X",
            ".X....X....X",
            ".X....X....X",
            "............",  // row 00
        });
        break;
    case 6:  // two long diagonals and a ramp into a bar at the right edge
        // Both long diagonals rise one column per row. The lower one runs from row 0, column 5 to
        // row 6, column 11, and the upper one from row 6, column 0 to row 15, column 9, so row 6
        // holds the end of one and the start of the other.
        g = HurdleGrid::drawn({
            "X...........",  // row 23
            "............",
            ".....XXXXXXX",
            "....X.......",  // row 20
            "...X........",
            "..X.........",
            "............",
            "............",
            ".........X..",  // row 15
            "........X...",
            ".......X....",
            "......X.....",
            ".....X......",
            "....X.......",  // row 10
            "...X........",
            "..X.........",
            ".X..........",
            "X..........X",
            "..........X.",  // row 05
            ".........X..",
            "........X...",
            ".......X....",
            "......X.....",
            ".....X......",  // row 00
        });
        break;
    case 7:
        // Each column ends in the row of the short bar beside it and forms its corner: column 2
        // reaches row 9, where the bar in columns 0 and 1 carries on to the left edge. Changing a
        // column's top row means moving its bar too.
        g.column(2, 4, 9).column(7, 4, 9).row(9, 0, 1).cell(9, 6).cell(15, 0).cell(15, 2)
            .cell(15, 4).row(15, 9, 11).cell(20, 6).cell(20, 8).cell(20, 10).column(3, 21, 23)
            .cell(23, 2);
        break;
    case 9:
        // An arch is a flat top with a foot at each end, given as separate pieces. The second one
        // here rises from {11, 4} to {12, 5}, runs along row 13 from column 6 to 9 and comes down
        // through {12, 10} to {11, 11}.
        g.cell(2, 9).diagonal({3, 0}, {4, 1}).row(3, 10, 11).cell(4, 5).row(5, 2, 4)
            .diagonal({11, 4}, {12, 5}).diagonal({11, 11}, {12, 10}).row(13, 6, 9)
            .diagonal({16, 2}, {17, 1}).diagonal({17, 0}, {19, 2}).cell(19, 6).row(20, 3, 5)
            .cell(22, 9).row(23, 10, 11);
        break;
    case 10:
        g.diagonal({0, 9}, {1, 8}).cell(1, 3).row(2, 4, 7).diagonal({3, 5}, {4, 4}).row(5, 2, 3)
            .diagonal({7, 8}, {8, 9}).row(9, 10, 11).diagonal({10, 0}, {11, 1}).cell(11, 6)
            .row(12, 2, 5).diagonal({15, 11}, {16, 10}).cell(16, 7).cell(17, 3).row(17, 8, 9)
            .row(18, 0, 2).diagonal({19, 3}, {21, 5});
        break;
    case 11:
        g.cell(0, 8).cell(0, 11).row(1, 9, 10).cell(3, 0).cell(3, 4).row(4, 1, 3)
            .diagonal({5, 3}, {6, 4}).cell(6, 9).row(7, 5, 8).diagonal({8, 7}, {9, 6})
            .row(10, 3, 5).diagonal({13, 9}, {14, 8}).cell(14, 2).row(14, 10, 11).row(15, 3, 7)
            .diagonal({20, 0}, {21, 1}).diagonal({20, 6}, {21, 5}).diagonal({20, 10}, {21, 11})
            .row(22, 2, 4);
        break;
    case 13:
        // Two bars in one row leave the way through between and beside them: in row 14 the bars
        // cover columns 0 to 2 and 6 to 8, so columns 3 to 5 and 9 to 11 stay open.
        g.row(4, 1, 3).row(6, 7, 9).row(9, 2, 4).row(10, 10, 11).row(14, 0, 2).row(14, 6, 8)
            .row(19, 1, 2).row(19, 7, 10).row(22, 10, 11).row(23, 0, 2);
        break;
    case 14:
        g.row(1, 6, 8).row(3, 0, 2).row(5, 9, 11).row(7, 3, 5).row(10, 0, 1).row(10, 5, 8)
            .row(15, 2, 4).row(15, 8, 10).row(18, 6, 7).cell(18, 11).row(20, 0, 1).row(23, 5, 7)
            .row(23, 10, 11);
        break;
    case 15:
        g.row(3, 2, 4).row(3, 8, 10).row(8, 0, 3).row(8, 9, 11).row(13, 4, 7).row(16, 8, 9)
            .row(17, 0, 1).row(18, 10, 11).row(19, 2, 4).row(22, 5, 7).row(23, 0, 1);
        break;
    case 17:
        // In sections 17 to 19 the second end of a diagonal is one row up and one column to the
        // left of the first, so a foot can stand no further left than column 1 and no higher than
        // row 22.
        g.diagonal({3, 1}, {4, 0}).diagonal({4, 8}, {5, 7}).diagonal({6, 4}, {7, 3})
            .diagonal({9, 10}, {10, 9}).diagonal({12, 1}, {13, 0}).diagonal({12, 5}, {13, 4})
            .diagonal({15, 11}, {16, 10}).diagonal({17, 6}, {18, 5}).diagonal({18, 2}, {19, 1})
            .diagonal({21, 7}, {22, 6}).diagonal({22, 11}, {23, 10});
        break;
    case 18:
        g.diagonal({1, 3}, {2, 2}).diagonal({2, 8}, {3, 7}).diagonal({7, 11}, {8, 10})
            .diagonal({8, 1}, {9, 0}).diagonal({8, 6}, {9, 5}).diagonal({12, 3}, {13, 2})
            .diagonal({12, 8}, {13, 7}).diagonal({15, 11}, {16, 10}).diagonal({17, 4}, {18, 3})
            .diagonal({21, 7}, {22, 6}).diagonal({22, 1}, {23, 0});
        break;
    case 19:
        g.diagonal({2, 10}, {3, 9}).diagonal({3, 3}, {4, 2}).diagonal({7, 9}, {8, 8})
            .diagonal({8, 1}, {9, 0}).diagonal({9, 11}, {10, 10}).diagonal({10, 5}, {11, 4})
            .diagonal({13, 8}, {14, 7}).diagonal({16, 1}, {17, 0}).diagonal({17, 10}, {18, 9})
            .diagonal({18, 3}, {19, 2}).diagonal({21, 6}, {22, 5}).diagonal({22, 9}, {23, 8});
        break;
    // A number outside the stage's sections ends here as well and gives an empty grid.
    default:  // sections 0, 4, 8, 12 and 16 are empty
        break;
    }
    return g;
}

}  // namespace

HurdleGrid stage1Grid(int section) { return written(section); }

// Returns the same object on each call, and the reference stays valid because the object is
// static. It is packed from the function that stage1Grid calls, so an edit to a section reaches
// both.
const PackedStage& stage1Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
