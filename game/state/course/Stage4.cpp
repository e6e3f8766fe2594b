// Stage 4: a walled shaft; three plus clusters inside the walls in sections 1-3, 5-7 and 9-11,
// single flames in 13-15 and 17-19. Positions are written (row, column), bottom first.
#include "game/state/course/Course.h"

#include <initializer_list>

namespace course {

namespace {

// The walls take columns 0 and 11. The centres passed in keep to columns 2 to 9, so a plus with
// arms of one cell reaches columns 1 to 10 at most and stays clear of the walls.
constexpr HurdleGrid walledClusters(std::initializer_list<Cell> centres) {
    HurdleGrid g;
    g.walls();
    for (Cell centre : centres) {
        g.plus(centre.row, centre.column);
    }
    return g;
}

// A single flame has no arms, so these may stand right beside a wall, in column 1 or 10, and as
// high as row 23.
constexpr HurdleGrid walledSingles(std::initializer_list<Cell> flames) {
    HurdleGrid g;
    g.walls();
    for (Cell flame : flames) {
        g.cell(flame.row, flame.column);
    }
    return g;
}

// Chooses the helper by block: clusters up to section 11, single flames from 13 on. Both helpers
// take the same kind of list, so a list given to the wrong one still compiles but draws other
// shapes.
constexpr HurdleGrid written(int section) {
    switch (section) {
    case 1: return walledClusters({{2, 3}, {11, 8}, {20, 4}});
    case 2: return walledClusters({{7, 7}, {16, 2}, {22, 8}});
    case 3: return walledClusters({{4, 3}, {11, 8}, {20, 3}});
    case 5: return walledClusters({{4, 8}, {11, 3}, {21, 8}});
    case 6: return walledClusters({{4, 3}, {12, 8}, {20, 3}});
    case 7: return walledClusters({{4, 9}, {10, 2}, {17, 5}});
    case 9: return walledClusters({{5, 6}, {12, 9}, {18, 2}});
    case 10: return walledClusters({{4, 6}, {10, 2}, {18, 8}});
    case 11: return walledClusters({{3, 6}, {12, 2}, {19, 8}});
    case 13:
        return walledSingles({{3, 2}, {4, 6}, {7, 9}, {10, 3}, {12, 7}, {16, 2}, {16, 10}, {20, 5},
                              {21, 9}, {23, 2}});
    case 14:
        return walledSingles({{2, 2}, {3, 7}, {7, 4}, {7, 9}, {10, 2}, {12, 6}, {14, 10}, {15, 3},
                              {18, 2}, {18, 8}, {21, 5}, {22, 9}, {23, 2}});
    case 15:
        return walledSingles({{3, 2}, {3, 7}, {7, 9}, {8, 5}, {11, 8}, {12, 2}, {15, 5}, {16, 9},
                              {19, 2}, {21, 7}, {21, 10}, {22, 3}});
    case 17:
        return walledSingles({{1, 2}, {3, 6}, {3, 9}, {8, 2}, {8, 4}, {10, 9}, {12, 6}, {13, 2},
                              {16, 1}, {18, 7}, {21, 3}, {21, 9}});
    case 18:
        return walledSingles({{2, 10}, {3, 2}, {4, 5}, {8, 8}, {10, 2}, {11, 9}, {13, 3}, {16, 6},
                              {19, 2}, {19, 9}, {23, 4}, {23, 9}});
    case 19:
        return walledSingles({{1, 9}, {3, 1}, {3, 4}, {7, 6}, {12, 3}, {12, 8}, {14, 9}, {15, 2},
                              {18, 5}, {20, 8}, {22, 2}});
    // The walls come from the two helpers, so a grid made here has none.
    default: return HurdleGrid{};  // sections 0, 4, 8, 12 and 16 are empty
    }
}

}  // namespace

HurdleGrid stage4Grid(int section) { return written(section); }

// The packed form is made once, at compile time, from the same function that stage4Grid calls for
// a single section, so the two agree.
const PackedStage& stage4Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
