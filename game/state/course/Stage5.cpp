// Stage 5: one grid, repeated in every section that holds flames: the ribbed frame and two
// vertical bars that part the shaft into two lanes, one bar in each half.
#include "game/state/course/Course.h"

namespace course {

namespace {

constexpr HurdleGrid ribbedLanes() {
    return HurdleGrid::drawn({
        "XX........XX",  // row 23
        "X..........X",
        "X..........X",
        "X..........X",  // row 20
        "XX....X...XX",
        "X.....X....X",
        "X.....X....X",
        "X.....X....X",
        "XX....X...XX",  // row 15
        "X..........X",
        "X..........X",
        "X..........X",
        "XX........XX",
        "X..........X",  // row 10
        "X..........X",
        "X..........X",
        "XX...X....XX",
        "X....X.....X",
        "X....X.....X",  // row 05
        "X....X.....X",
        "XX...X....XX",
        "X..........X",
        "X..........X",
        "X..........X",  // row 00
    });
}

constexpr HurdleGrid written(int section) {
    if (section % 4 == 0) {
        return HurdleGrid{};  // sections 0, 4, 8, 12 and 16 are empty
    }
    return ribbedLanes();
}

}  // namespace

HurdleGrid stage5Grid(int section) { return written(section); }

const PackedStage& stage5Rows() {
    static constexpr PackedStage kPacked = packStage(written);
    return kPacked;
}

}  // namespace course
