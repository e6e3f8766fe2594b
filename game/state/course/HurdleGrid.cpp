/*
 * Unpacks a packed grid into rows on the stack, which live just long enough for makeHurdle to copy
 * them.
 */
#include "game/state/course/HurdleGrid.h"

#include "game/state/CommonItem.h"

namespace course {

static_assert(kRows == kHurdleRowCount && kColumns == kHurdleColumnCount && kSections == kSectionCount);

void storeGrid(const PackedGrid& grid, int section, int stage) {
    std::int32_t cells[kRows][kColumns];
    const std::int32_t* rows[kRows];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // A bar over columns 0 to 3 is stored as 0x000F, so those cells become 1.
            cells[r][c] = static_cast<std::int32_t>((grid[r] >> c) & 1u);
        }
        rows[r] = cells[r];
    }
    CommonItem::makeHurdle(rows, section, stage);
}

}  // namespace course
