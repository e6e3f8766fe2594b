// Rules that hold across the whole course: counts, empty sections, cell values, free cells in
// every row, uniqueness, orientation.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "game/state/CommonItem.h"
#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

// Indexed by stage, then section, starting with section 0. Stage 5 has 70 in every filled section
// because it repeats one grid.
constexpr std::array<std::array<int, 20>, 7> kFlamesBySection = {{
    {0, 30, 21, 29, 0, 24, 19, 26, 0, 29, 29, 26, 0, 30, 31, 31, 0, 15, 15, 18},
    {0, 35, 38, 31, 0, 48, 28, 28, 0, 29, 34, 40, 0, 28, 34, 31, 0, 22, 22, 24},
    {0, 25, 25, 25, 0, 20, 20, 20, 0, 20, 20, 20, 0, 20, 20, 20, 0, 20, 20, 20},
    {0, 56, 58, 60, 0, 58, 58, 58, 0, 58, 56, 58, 0, 72, 78, 78, 0, 62, 64, 67},
    {0, 63, 63, 63, 0, 63, 63, 63, 0, 63, 63, 63, 0, 58, 61, 60, 0, 60, 60, 59},
    {0, 70, 70, 70, 0, 70, 70, 70, 0, 70, 70, 70, 0, 70, 70, 70, 0, 70, 70, 70},
    {0, 71, 69, 71, 0, 69, 69, 69, 0, 75, 70, 70, 0, 70, 75, 70, 0, 66, 56, 0},
}};
// The row sums of the table above, written out separately so that a slip in one entry shows up.
// Together they make 5046.
constexpr std::array<int, 7> kFlamesByStage = {373, 472, 315, 941, 925, 1050, 970};

// Sections 0, 4, 8, 12 and 16 are empty in each of the 7 stages, which makes 35; the last section
// of stage 6 is the 36th.
bool isEmptySection(int stage, int section) {
    return section % 4 == 0 || (stage == 6 && section == 19);
}

}  // namespace

TEST(HurdleTable, EverySectionHoldsItsFlameCount) {
    int total = 0;
    int nonEmpty = 0;
    for (int stage = 0; stage < kStageCount; ++stage) {
        int stageTotal = 0;
        for (int section = 0; section < kSectionCount; ++section) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " section " << section);
            const int count = flameCount(tableGrid(stage, section));
            EXPECT_EQ(count, kFlamesBySection[stage][section]);
            stageTotal += count;
            nonEmpty += count > 0 ? 1 : 0;
        }
        EXPECT_EQ(stageTotal, kFlamesByStage[stage]) << "stage " << stage;
        total += stageTotal;
    }
    EXPECT_EQ(total, 5046);
    EXPECT_LE(total, 9000);
    // 140 sections less the 36 empty ones.
    EXPECT_EQ(nonEmpty, 104);
}

// Reads the raw cells, because flameCount passes over any value other than 1. The sum equals the
// number of flames only while every cell is 0 or 1.
TEST(HurdleTable, EveryCellIsZeroOrOneAndTheTableSumsTo5046) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    const std::int32_t* first = &item->m_hurdleTable[0][0][0][0];
    long sum = 0;
    for (int i = 0; i < 40320; ++i) {
        ASSERT_TRUE(first[i] == 0 || first[i] == 1) << "cell " << i;
        sum += first[i];
    }
    EXPECT_EQ(sum, 5046);
}

TEST(HurdleTable, TheEmptySectionsAreTheSame36Everywhere) {
    int empty = 0;
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int section = 0; section < kSectionCount; ++section) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " section " << section);
            // Compares both ways: a listed section that has flames fails, and so does an unlisted
            // one without any.
            EXPECT_EQ(isEmpty(tableGrid(stage, section)), isEmptySection(stage, section));
            empty += isEmpty(tableGrid(stage, section)) ? 1 : 0;
        }
    }
    EXPECT_EQ(empty, 36);
}

TEST(HurdleTable, EveryRowKeepsTwoAdjacentFreeCells) {
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int section = 0; section < kSectionCount; ++section) {
            const Grid grid = tableGrid(stage, section);
            for (int row = 0; row < kRows; ++row) {
                // Each row is judged by itself, so this does not show that the gaps of
                // neighbouring rows line up. As an EXPECT it reports every failing row, with its
                // drawing.
                EXPECT_TRUE(hasTwoAdjacentFree(grid, row))
                    << "stage " << stage << " section " << section << " row " << row << ": "
                    << rowText(grid, row);
            }
        }
    }
}

TEST(HurdleTable, OnlyStage5RepeatsAGridAndNoGridIsAnotherMirrored) {
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int section = 0; section < kSectionCount; ++section) {
            const Grid grid = tableGrid(stage, section);
            // Empty grids all equal one another and their own mirror images, so they are left out
            // as the first of a pair.
            if (isEmpty(grid)) {
                continue;
            }
            for (int otherStage = 0; otherStage < kStageCount; ++otherStage) {
                for (int otherSection = 0; otherSection < kSectionCount; ++otherSection) {
                    // A grid is not held against itself, so one that is its own mirror image is
                    // allowed.
                    if (otherStage == stage && otherSection == section) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << "stage " << stage << " section " << section
                                                    << " against stage " << otherStage
                                                    << " section " << otherSection);
                    const Grid other = tableGrid(otherStage, otherSection);
                    const bool bothStage5 = stage == 5 && otherStage == 5;
                    // Demands equality as well as forbidding it: within stage 5 all 15 filled
                    // grids must be the same, and any other pair must differ. An empty partner
                    // never equals the filled grid.
                    EXPECT_EQ(grid == other, bothStage5 && !isEmpty(other));
                    if (!bothStage5) {
                        EXPECT_NE(mirrored(grid), other);
                    }
                }
            }
        }
    }
}

TEST(HurdleTable, OrientationOfTheDrawnRows) {
    // The row is not symmetric, so swapped columns would show: mirrored it would read
    // "..X.X...X..X".
    EXPECT_EQ(rowText(tableGrid(0, 19), 23), "X..X...X.X..");
    EXPECT_EQ(rowText(tableGrid(3, 19), 23), "X...XXX....X");
    EXPECT_EQ(rowText(tableGrid(5, 1), 19), "XX....X...XX");
    // The first grid a run places starts at the bottom left.
    EXPECT_EQ(rowText(tableGrid(0, 1), 1), "XXXX........");
    EXPECT_EQ(rowText(tableGrid(0, 1), 0), "............");
}
