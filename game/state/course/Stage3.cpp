// Stage 3: a walled shaft. Inside both walls: pairs (sections 1-3, 5-7, 9-11), long bars from
// alternating walls (13-15) and a chain of six-cell diagonals (17-19). Interior flames are
// written (row, columns), bottom first.
#include "game/state/course/Course.h"

namespace course {

namespace {

// Six cells rising to the right from a foot beside the left wall: columns 1 to 6.
constexpr void leftDiagonal(HurdleGrid& g, int footRow) {
    g.diagonal({footRow, 1}, {footRow + 5, 6});
}

// Six cells rising to the left from a foot beside the right wall: columns 10 to 5.
constexpr void rightDiagonal(HurdleGrid& g, int footRow) {
    g.diagonal({footRow, 10}, {footRow + 5, 5});
}

constexpr HurdleGrid written(int section) {
    HurdleGrid g;
    if (section % 4 == 0) {
        return g;  // sections 0, 4, 8, 12 and 16 are empty, walls included
    }
    g.walls();
    switch (section) {
    case 1: g.row(4, 2, 3).row(9, 7, 8).row(15, 1, 2).row(20, 7, 8); break;
    case 2: g.row(3, 2, 3).row(8, 7, 8).row(13, 1, 2).row(18, 5, 6).row(23, 3, 4); break;
    case 3:
        g.row(4, 9, 10).row(6, 3, 4).row(13, 1, 2).row(14, 7, 8).row(21, 8, 9).row(22, 1, 2);
        break;
    case 5: g.row(3, 2, 3).row(3, 8, 9).row(10, 5, 6).row(17, 2, 3).row(19, 8, 9); break;
    case 6: g.row(2, 2, 3).row(5, 5, 6).row(11, 8, 9).row(14, 5, 6).row(20, 2, 3); break;
    case 7: g.row(0, 5, 6).row(5, 8, 9).row(9, 5, 6).row(16, 2, 3).row(19, 6, 7); break;
    case 9: g.row(5, 2, 3).row(8, 8, 9).row(13, 2, 3).row(17, 8, 9).row(21, 2, 3); break;
    case 10: g.row(3, 8, 9).row(8, 2, 3).row(14, 8, 9).row(18, 2, 3); break;
    case 11: g.row(0, 8, 9).row(6, 2, 3).row(12, 8, 9).row(18, 2, 3).row(20, 5, 6); break;
    case 13: g.row(4, 1, 6).row(9, 5, 10).row(14, 1, 6).row(19, 5, 10); break;
    case 14: g.row(0, 1, 6).row(5, 5, 10).row(10, 1, 6).row(15, 5, 10).row(20, 1, 6); break;
    case 15: g.row(1, 5, 10).row(6, 1, 6).row(11, 5, 10).row(16, 1, 6).row(21, 5, 10); break;
    case 17:
        leftDiagonal(g, 4);
        rightDiagonal(g, 13);
        g.diagonal({22, 1}, {23, 2});  // foot of a left diagonal that goes on in section 18
        break;
    case 18:
        g.diagonal({0, 3}, {3, 6});  // the rest of the left diagonal from section 17
        rightDiagonal(g, 7);
        leftDiagonal(g, 16);
        break;
    case 19:
        rightDiagonal(g, 1);
        leftDiagonal(g, 10);
        g.diagonal({19, 10}, {22, 7}).row(23, 4, 6);  // the last diagonal, cut at the top
        break;
    default: break;
    }
    return g;
}

}  // namespace

HurdleGrid stage3Grid(int section) { return written(section); }

const PackedStage& stage3Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
