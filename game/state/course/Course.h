// The seven stages of the course, one grid per section, and the build that hands them to the
// shared table. Only the shared state object's creation calls buildCourse.
#pragma once

#include "game/state/course/HurdleGrid.h"

namespace course {

HurdleGrid stage0Grid(int section);
HurdleGrid stage1Grid(int section);
HurdleGrid stage2Grid(int section);
HurdleGrid stage3Grid(int section);
HurdleGrid stage4Grid(int section);
HurdleGrid stage5Grid(int section);
HurdleGrid stage6Grid(int section);

// The same grids, packed when the program is built.
const PackedStage& stage0Rows();
const PackedStage& stage1Rows();
const PackedStage& stage2Rows();
const PackedStage& stage3Rows();
const PackedStage& stage4Rows();
const PackedStage& stage5Rows();
const PackedStage& stage6Rows();

// The grid of (stage, section) as its stage writes it down, before it enters the table.
HurdleGrid courseGrid(int stage, int section);

// Stores all 140 grids through CommonItem::makeHurdle: stage 0 to 6, each from section 19 down
// to section 0. Needs CommonItem::m_mySingleton set.
void buildCourse();

}  // namespace course
