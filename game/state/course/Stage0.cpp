// Stage 0: short pieces only (bars, a few vertical bars, diagonals and single cells), no walls.
// Each section lists its pieces bottom first, as the hero meets them.
#include "game/state/course/Course.h"

namespace course {

namespace {

constexpr HurdleGrid written(int section) {
    HurdleGrid g;
    switch (section) {
    case 1:  // four edge bars around a post
        g.row(1, 0, 3).row(4, 7, 11).column(1, 8, 14).row(10, 2, 6).row(17, 6, 11).row(22, 0, 2);
        break;
    case 2:  // short bars, a falling diagonal, a gate on row 16, two single flames
        g.row(1, 5, 7).diagonal({6, 0}, {4, 2}).row(5, 10, 11).row(10, 3, 7).row(16, 0, 2)
            .row(16, 9, 11).cell(21, 4).cell(21, 7);
        break;
    case 3:  // a cup, row 13 with edge flames and a middle pair, two edge bars
        g.column(0, 3, 7).column(11, 3, 7).diagonal({6, 1}, {7, 2}).diagonal({7, 9}, {6, 10})
            .cell(13, 0).row(13, 5, 6).cell(13, 11).row(18, 0, 4).row(23, 6, 11);
        break;
    case 5:  // short pieces over the whole height
        g.diagonal({1, 0}, {0, 1}).diagonal({1, 8}, {2, 9}).row(6, 2, 3).row(9, 10, 11)
            .diagonal({11, 5}, {12, 6}).diagonal({15, 0}, {14, 1}).row(16, 9, 11)
            .diagonal({19, 4}, {21, 6}).row(22, 7, 11).cell(23, 0);
        break;
    case 6:  // a dashed diagonal, a falling diagonal, two bars, a diagonal and a corner at the top
        g.diagonal({3, 0}, {4, 1}).diagonal({6, 4}, {7, 5}).diagonal({10, 8}, {11, 9})
            .diagonal({16, 0}, {13, 3}).row(16, 9, 11).row(19, 2, 4).diagonal({23, 8}, {22, 9})
            .cell(23, 0);
        break;
    case 7:  // left-right symmetric: a funnel, two corner arcs, edge diagonals, four top flames
        g.diagonal({5, 0}, {4, 1}).diagonal({4, 10}, {5, 11}).row(8, 5, 6).cell(9, 4).cell(9, 7)
            .row(10, 3, 8).diagonal({16, 0}, {18, 2}).diagonal({16, 11}, {18, 9}).cell(18, 3)
            .cell(18, 8).cell(23, 0).cell(23, 2).cell(23, 9).cell(23, 11);
        break;
    case 9:  // three stacked groups; row 21 is the narrowest row of the stage
        g.diagonal({1, 0}, {6, 5}).row(7, 6, 9).diagonal({12, 3}, {13, 4}).row(14, 5, 11)
            .row(21, 0, 9);
        break;
    case 10:  // a bar falling to the right edge, a ten-cell zigzag, a bar with turned-up ends
        g.diagonal({5, 8}, {2, 11}).row(6, 2, 7).diagonal({11, 0}, {15, 4})
            .diagonal({14, 5}, {12, 7}).diagonal({13, 8}, {14, 9}).row(21, 6, 10).cell(22, 5)
            .cell(22, 11).row(23, 3, 4);
        break;
    case 11:  // a chevron into a bar, a falling stair, a dotted row
        g.diagonal({5, 0}, {8, 3}).row(5, 6, 9).diagonal({7, 4}, {6, 5}).row(13, 7, 11)
            .cell(14, 6).row(15, 2, 5).cell(21, 0).cell(22, 1).cell(22, 3).cell(22, 5)
            .cell(22, 7).cell(22, 9);
        break;
    case 13:  // chevrons, an upside-down chevron on a vertical bar, an edge flame
        g.diagonal({3, 0}, {6, 3}).diagonal({5, 4}, {3, 6}).cell(3, 11).diagonal({12, 4}, {8, 8})
            .diagonal({9, 9}, {10, 10}).column(11, 11, 16).cell(14, 0).diagonal({18, 0}, {22, 4})
            .diagonal({21, 5}, {19, 7});
        break;
    case 14:  // parallel diagonals, a stair from a left post, a wide chevron
        g.diagonal({5, 9}, {3, 11}).diagonal({7, 5}, {4, 8}).column(0, 7, 12).row(12, 1, 4)
            .cell(13, 5).row(14, 6, 8).diagonal({21, 7}, {17, 11}).diagonal({18, 2}, {22, 6});
        break;
    case 15:  // a corner ramp, a leftward ramp, a post turning into a long diagonal
        g.diagonal({0, 0}, {5, 5}).cell(5, 9).row(6, 6, 8).diagonal({13, 8}, {10, 11})
            .column(0, 14, 17).row(14, 5, 7).diagonal({18, 1}, {23, 6}).column(11, 18, 20)
            .cell(22, 7);
        break;
    case 17:  // single flames, five rows
        g.cell(2, 1).cell(2, 5).cell(2, 10)
            .cell(7, 4).cell(7, 8).cell(7, 11)
            .cell(12, 1).cell(12, 5).cell(12, 10)
            .cell(17, 0).cell(17, 5).cell(17, 9)
            .cell(21, 1).cell(21, 5).cell(21, 7);
        break;
    case 18:  // single flames, five rows
        g.cell(2, 2).cell(2, 6).cell(2, 11)
            .cell(7, 3).cell(7, 6).cell(7, 9)
            .cell(12, 1).cell(12, 5).cell(12, 10)
            .cell(17, 3).cell(17, 6).cell(17, 9)
            .cell(22, 2).cell(22, 5).cell(22, 10);
        break;
    case 19:  // single flames, five rows; the last section of the stage
        g.cell(3, 1).cell(3, 6).cell(3, 9)
            .cell(8, 2).cell(8, 5).cell(8, 10)
            .cell(13, 3).cell(13, 5).cell(13, 8).cell(13, 11)
            .cell(18, 2).cell(18, 6).cell(18, 9).cell(18, 11)
            .cell(23, 0).cell(23, 3).cell(23, 7).cell(23, 9);
        break;
    default:  // sections 0, 4, 8, 12 and 16 are empty
        break;
    }
    return g;
}

}  // namespace

HurdleGrid stage0Grid(int section) { return written(section); }

const PackedStage& stage0Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
