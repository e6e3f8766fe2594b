// Test helpers over the finished hurdle table: one grid as a value, the transforms the course
// rules speak of (mirror, upside down, shift), free runs, shapes and ways through a section.
#pragma once

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hurdletest {

inline constexpr int kRows = 24;
inline constexpr int kColumns = 12;

struct Grid {
    std::array<std::array<int, kColumns>, kRows> cells{};  // [row][column], row 0 at the bottom

    int at(int row, int column) const { return cells[row][column]; }
    bool operator==(const Grid&) const = default;
};

struct Pos {
    int row;
    int column;
    bool operator==(const Pos&) const = default;
    auto operator<=>(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pos& pos);

// A free run of one row: columns from..to inclusive.
struct FreeRun {
    int from;
    int to;
    int length() const { return to - from + 1; }
    bool operator==(const FreeRun&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FreeRun& run);

// The grid of the shared table at [stage][section].
Grid tableGrid(int stage, int section);
// A grid drawn top row first, 'X' a flame.
Grid drawn(std::initializer_list<std::string_view> linesTopFirst);

Grid mirrored(const Grid& grid);    // column c read as column 11 - c
Grid upsideDown(const Grid& grid);  // row r read as row 23 - r
// Moves every cell by (rows, columns); cells pushed out are dropped, freed cells are 0.
Grid shifted(const Grid& grid, int rows, int columns);

int flameCount(const Grid& grid);
int flameCount(const Grid& grid, int row);
bool isEmpty(const Grid& grid);
std::vector<Pos> flames(const Grid& grid);          // bottom row first, left first
std::vector<int> flameRows(const Grid& grid);       // ascending
std::string rowText(const Grid& grid, int row);     // "X..X...X.X.."
std::vector<FreeRun> freeRuns(const Grid& grid, int row);
int longestFreeRun(const Grid& grid, int row);
bool hasTwoAdjacentFree(const Grid& grid, int row);

// Groups of flames that touch side to side or corner to corner, each sorted bottom first.
std::vector<std::vector<Pos>> shapes(const Grid& grid);
// Same, counting only cells accepted by the filter.
std::vector<std::vector<Pos>> shapes(const Grid& grid, bool (*accept)(Pos));

// Whether a body of `width` side-by-side free cells gets from the bottom row to the top row of
// the stacked grids (first grid at the bottom) moving one cell left, right or up at a time.
bool hasWay(const std::vector<Grid>& stackedBottomFirst, int width);
int widestWay(const std::vector<Grid>& stackedBottomFirst);

// The stage row of a section's row: 24 * section + row.
inline int stageRow(int section, int row) { return kRows * section + row; }

}  // namespace hurdletest
