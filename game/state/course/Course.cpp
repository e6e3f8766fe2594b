/*
 * Offers the course in two forms: courseGrid returns one grid unpacked, while buildCourse walks
 * the packed stages and passes each section to storeGrid, which fills the shared table.
 */
#include "game/state/course/Course.h"

#include <cassert>

#include "game/state/CommonItem.h"

namespace course {

HurdleGrid courseGrid(int stage, int section) {
    switch (stage) {
    case 0: return stage0Grid(section);
    case 1: return stage1Grid(section);
    case 2: return stage2Grid(section);
    case 3: return stage3Grid(section);
    case 4: return stage4Grid(section);
    case 5: return stage5Grid(section);
    case 6: return stage6Grid(section);
    default: break;
    }
    // With assertions off, an unknown stage gives a grid without flames.
    assert(false && "the course has stages 0 to 6");
    return HurdleGrid{};
}

void buildCourse() {
    const PackedStage* const stages[kStageCount] = {&stage0Rows(), &stage1Rows(), &stage2Rows(), &stage3Rows(),
                                                    &stage4Rows(), &stage5Rows(), &stage6Rows()};
    int stage = 0;
    for (;;) {
        for (int section = kSectionCount - 1; section >= 0; --section) {
            storeGrid((*stages[stage])[section], section, stage);
        }
        // Tested before the increment, so stage never goes past 6, the last index of stages.
        if (stage == kStageCount - 1) {
            break;
        }
        ++stage;
    }
}

}  // namespace course
