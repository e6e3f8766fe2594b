// Stage 6: the ribbed frame of stage 5 with motifs of each block inside it: small pieces,
// vees, plus clusters, zigzags, bars for a weaving path and centre pairs. The frame ends at
// row 19 of section 18; section 19, the goal, is empty. Motifs are listed bottom first.
#include "game/state/course/Course.h"

namespace course {

namespace {

// A short diagonal given by its box, rising to the right: the lowest flame in the box's left
// column.
constexpr void risingRight(HurdleGrid& g, int fromRow, int toRow, int fromColumn, int toColumn) {
    g.diagonal({fromRow, fromColumn}, {toRow, toColumn});
}

// A short diagonal given by its box, rising to the left: the lowest flame in the box's right
// column.
constexpr void risingLeft(HurdleGrid& g, int fromRow, int toRow, int fromColumn, int toColumn) {
    g.diagonal({fromRow, toColumn}, {toRow, fromColumn});
}

// Two rows by three columns: the outer columns on the upper row, the middle one below.
constexpr void vee(HurdleGrid& g, int lowerRow, int fromColumn) {
    g.cell(lowerRow, fromColumn + 1).cell(lowerRow + 1, fromColumn).cell(lowerRow + 1, fromColumn + 2);
}

// Two rows by four columns: first and third column on the lower row, second and fourth above.
constexpr void zigzag(HurdleGrid& g, int lowerRow, int fromColumn) {
    g.cell(lowerRow, fromColumn).cell(lowerRow + 1, fromColumn + 1).cell(lowerRow, fromColumn + 2)
        .cell(lowerRow + 1, fromColumn + 3);
}

// Bars stand on rib rows: the rib is their outer flame, so each adds five cells to the frame.
constexpr void leftBar(HurdleGrid& g, int row) { g.row(row, 2, 6); }   // columns 1 to 6
constexpr void rightBar(HurdleGrid& g, int row) { g.row(row, 5, 9); }  // columns 5 to 10

constexpr HurdleGrid written(int section) {
    HurdleGrid g;
    if (section % 4 == 0 || section == 19) {
        return g;  // sections 0, 4, 8, 12 and 16 and the goal section 19 are empty
    }
    g.ribbedFrame(section == 18 ? 19 : 23);
    switch (section) {
    case 1:
        g.cell(5, 3).cell(5, 8);
        risingLeft(g, 11, 13, 3, 5);
        g.row(16, 6, 8);
        risingRight(g, 21, 23, 3, 5);
        break;
    case 2:
        g.row(4, 6, 7);
        risingRight(g, 9, 10, 4, 5);
        g.row(15, 4, 5);
        risingRight(g, 20, 22, 6, 8);
        break;
    case 3:
        g.row(2, 3, 4);
        risingRight(g, 7, 9, 6, 8);
        risingLeft(g, 12, 13, 3, 4);
        g.row(19, 6, 8).cell(23, 3);
        break;
    case 5: vee(g, 4, 3); vee(g, 12, 6); vee(g, 20, 3); break;
    case 6: vee(g, 3, 7); vee(g, 11, 6); vee(g, 19, 3); break;
    case 7: vee(g, 3, 7); vee(g, 9, 3); vee(g, 18, 6); break;
    case 9: g.plus(4, 4).plus(13, 7).plus(22, 3); break;
    case 10: g.plus(6, 7).plus(19, 5); break;
    case 11: g.plus(7, 7).plus(17, 3); break;
    case 13:
        zigzag(g, 5, 4);
        g.cell(14, 3).cell(14, 8);
        zigzag(g, 20, 4);
        break;
    case 14: leftBar(g, 7); rightBar(g, 15); leftBar(g, 23); break;
    case 15: rightBar(g, 7); leftBar(g, 15); break;
    case 17:
    case 18: g.row(3, 5, 6).row(11, 5, 6).row(19, 5, 6); break;  // centre pairs
    default: break;
    }
    return g;
}

}  // namespace

HurdleGrid stage6Grid(int section) { return written(section); }

const PackedStage& stage6Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
