// Stage 2: plus clusters and nothing else; a section is its cluster centres, bottom first and,
// within a row, left first.
#include "game/state/course/Course.h"

#include <initializer_list>

namespace course {

namespace {

// Starts from an empty grid and adds one plus per centre, so an empty list would give an empty
// section.
constexpr HurdleGrid clusters(std::initializer_list<Cell> centres) {
    HurdleGrid g;
    for (Cell centre : centres) {
        g.plus(centre.row, centre.column);
    }
    return g;
}

// Centres keep to rows 1 to 22 and columns 1 to 10, one cell in from each edge of the grid, so a
// plus with arms of one cell fits whole. Keep new centres in that range.
constexpr HurdleGrid written(int section) {
    switch (section) {
    case 1: return clusters({{3, 1}, {7, 6}, {13, 10}, {15, 1}, {22, 7}});
    case 2: return clusters({{3, 2}, {8, 10}, {12, 3}, {18, 8}, {20, 1}});
    case 3: return clusters({{3, 10}, {6, 3}, {13, 1}, {13, 9}, {20, 5}});
    case 5: return clusters({{4, 10}, {6, 2}, {13, 7}, {19, 1}});
    case 6: return clusters({{2, 9}, {7, 3}, {15, 1}, {16, 10}});
    case 7: return clusters({{1, 5}, {8, 1}, {11, 9}, {17, 4}});
    case 9: return clusters({{5, 8}, {8, 1}, {15, 10}, {22, 4}});
    case 10: return clusters({{4, 8}, {9, 2}, {15, 10}, {18, 3}});
    case 11: return clusters({{2, 7}, {8, 1}, {13, 10}, {18, 4}});
    case 13: return clusters({{5, 9}, {8, 1}, {15, 7}, {22, 3}});
    case 14: return clusters({{3, 9}, {7, 1}, {13, 7}, {20, 2}});
    case 15: return clusters({{4, 10}, {8, 1}, {12, 7}, {19, 2}});
    // Sections 17 and 19 mirror left and right: a centre in column c has a partner in column 11 -
    // c of the same row, here 1 with 10 and 3 with 8.
    case 17: return clusters({{6, 1}, {6, 10}, {17, 3}, {17, 8}});
    case 18: return clusters({{6, 10}, {11, 6}, {18, 1}, {22, 8}});
    case 19: return clusters({{5, 3}, {5, 8}, {17, 1}, {17, 10}});
    default: return HurdleGrid{};  // sections 0, 4, 8, 12 and 16 are empty
    }
}

}  // namespace

HurdleGrid stage2Grid(int section) { return written(section); }

const PackedStage& stage2Rows() {
    // constexpr has the whole stage packed at compile time, so clusters and written must both stay
    // constexpr.
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
