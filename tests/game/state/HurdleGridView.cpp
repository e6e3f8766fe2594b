/*
 * Turns sections of the shared hurdle table, or drawings, into Grid values and answers questions
 * about them: where the flames are, how wide the gaps are, which flames touch, and whether a body
 * can pass. Row 0 is the bottom row throughout. Flame queries look for 1 and free-cell queries for
 * 0, so a cell with any other value is neither. The transforms return new grids and leave their
 * input alone.
 */
#include "tests/game/state/HurdleGridView.h"

#include <algorithm>
#include <queue>

#include "game/state/CommonItem.h"

namespace hurdletest {

std::ostream& operator<<(std::ostream& out, const Pos& pos) {
    return out << '(' << pos.row << ", " << pos.column << ')';
}

std::ostream& operator<<(std::ostream& out, const FreeRun& run) {
    return out << run.from << '-' << run.to;
}

// The result is a copy, so later writes to the table do not reach it. The indices are not checked:
// stage must be 0 to 6 and section 0 to 19.
Grid tableGrid(int stage, int section) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    Grid grid;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            grid.cells[r][c] = item->m_hurdleTable[stage][section][r][c];
        }
    }
    return grid;
}

Grid drawn(std::initializer_list<std::string_view> linesTopFirst) {
    Grid grid;
    // Filling starts at row 23 and goes down, so at most 24 lines may be given. With fewer lines
    // the lower rows stay empty, and a short line leaves the columns to its right empty.
    int r = kRows - 1;
    for (std::string_view line : linesTopFirst) {
        for (int c = 0; c < kColumns && c < static_cast<int>(line.size()); ++c) {
            grid.cells[r][c] = line[c] == 'X' ? 1 : 0;
        }
        --r;
    }
    return grid;
}

Grid mirrored(const Grid& grid) {
    Grid out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            out.cells[r][c] = grid.cells[r][kColumns - 1 - c];
        }
    }
    return out;
}

Grid upsideDown(const Grid& grid) {
    Grid out;
    for (int r = 0; r < kRows; ++r) {
        out.cells[r] = grid.cells[kRows - 1 - r];
    }
    return out;
}

Grid shifted(const Grid& grid, int rows, int columns) {
    Grid out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Positive rows move up and positive columns move right: a shift of (2, -1) takes cell
            // (5, 3) to (7, 2).
            const int tr = r + rows;
            const int tc = c + columns;
            if (tr >= 0 && tr < kRows && tc >= 0 && tc < kColumns) {
                out.cells[tr][tc] = grid.cells[r][c];
            }
        }
    }
    return out;
}

int flameCount(const Grid& grid) {
    int count = 0;
    for (int r = 0; r < kRows; ++r) {
        count += flameCount(grid, r);
    }
    return count;
}

int flameCount(const Grid& grid, int row) {
    int count = 0;
    for (int c = 0; c < kColumns; ++c) {
        count += grid.cells[row][c] == 1 ? 1 : 0;
    }
    return count;
}

bool isEmpty(const Grid& grid) { return flameCount(grid) == 0; }

std::vector<Pos> flames(const Grid& grid) {
    std::vector<Pos> out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (grid.cells[r][c] == 1) {
                out.push_back({r, c});
            }
        }
    }
    return out;
}

std::vector<int> flameRows(const Grid& grid) {
    std::vector<int> out;
    for (int r = 0; r < kRows; ++r) {
        if (flameCount(grid, r) > 0) {
            out.push_back(r);
        }
    }
    return out;
}

std::string rowText(const Grid& grid, int row) {
    std::string text;
    for (int c = 0; c < kColumns; ++c) {
        text += grid.cells[row][c] == 1 ? 'X' : '.';
    }
    return text;
}

// Walks the row once, left to right. "X..X...X.X.." gives the runs 1-2, 4-6, 8-8 and 10-11, and a
// row without a free cell gives an empty list.
std::vector<FreeRun> freeRuns(const Grid& grid, int row) {
    std::vector<FreeRun> runs;
    int c = 0;
    while (c < kColumns) {
        if (grid.cells[row][c] != 0) {
            ++c;
            continue;
        }
        const int from = c;
        while (c < kColumns && grid.cells[row][c] == 0) {
            ++c;
        }
        // The inner loop stops one column past the run, hence c - 1.
        runs.push_back({from, c - 1});
    }
    return runs;
}

int longestFreeRun(const Grid& grid, int row) {
    int longest = 0;
    for (const FreeRun& run : freeRuns(grid, row)) {
        longest = std::max(longest, run.length());
    }
    return longest;
}

bool hasTwoAdjacentFree(const Grid& grid, int row) {
    for (int c = 0; c + 1 < kColumns; ++c) {
        if (grid.cells[row][c] == 0 && grid.cells[row][c + 1] == 0) {
            return true;
        }
    }
    return false;
}

// Scans from the bottom left and flood-fills from each flame not yet seen, so the shapes come out
// ordered by their lowest, then leftmost cell. A cell the filter rejects acts as a gap and can
// split one shape into two.
std::vector<std::vector<Pos>> shapes(const Grid& grid, bool (*accept)(Pos)) {
    std::array<std::array<bool, kColumns>, kRows> seen{};
    std::vector<std::vector<Pos>> out;
    auto wanted = [&](int r, int c) {
        // The range checks stand before the cell read, because the fill asks about neighbours
        // beyond the edges.
        return r >= 0 && r < kRows && c >= 0 && c < kColumns && grid.cells[r][c] == 1 &&
               accept(Pos{r, c});
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!wanted(r, c) || seen[r][c]) {
                continue;
            }
            std::vector<Pos> shape;
            std::vector<Pos> stack{{r, c}};
            // Cells are marked when pushed, not when popped; otherwise two neighbours could both
            // push the same cell and it would appear twice.
            seen[r][c] = true;
            while (!stack.empty()) {
                const Pos p = stack.back();
                stack.pop_back();
                shape.push_back(p);
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nr = p.row + dr;
                        const int nc = p.column + dc;
                        if (wanted(nr, nc) && !seen[nr][nc]) {
                            seen[nr][nc] = true;
                            stack.push_back({nr, nc});
                        }
                    }
                }
            }
            // The stack yields cells in no useful order. Pos compares by row, then column.
            std::sort(shape.begin(), shape.end());
            out.push_back(shape);
        }
    }
    return out;
}

std::vector<std::vector<Pos>> shapes(const Grid& grid) {
    return shapes(grid, [](Pos) { return true; });
}

// Breadth-first search over the body's row and leftmost column. There is no downward move, so a
// route that would have to step back down does not count. At least one grid must be given, because
// row 0 is read at once.
bool hasWay(const std::vector<Grid>& stackedBottomFirst, int width) {
    const int height = static_cast<int>(stackedBottomFirst.size()) * kRows;
    auto freeAt = [&](int row, int column) {
        // Row 30 of the stack is row 6 of the second grid.
        return stackedBottomFirst[row / kRows].cells[row % kRows][column] == 0;
    };
    auto bodyFree = [&](int row, int left) {
        for (int c = left; c < left + width; ++c) {
            if (!freeAt(row, c)) {
                return false;
            }
        }
        return true;
    };
    // A body of width 2 can stand at 11 left columns, 0 to 10. A body wider than 12 has none, and
    // returning here keeps a negative size out of the vectors below.
    const int positions = kColumns - width + 1;
    if (positions <= 0) {
        return false;
    }
    std::vector<std::vector<bool>> seen(height, std::vector<bool>(positions, false));
    std::queue<std::pair<int, int>> open;
    for (int left = 0; left < positions; ++left) {
        if (bodyFree(0, left)) {
            seen[0][left] = true;
            open.push({0, left});
        }
    }
    while (!open.empty()) {
        const auto [row, left] = open.front();
        open.pop();
        // Tested before the moves are built, so row + 1 never runs past the end of seen.
        if (row == height - 1) {
            return true;
        }
        const std::pair<int, int> moves[] = {{row, left - 1}, {row, left + 1}, {row + 1, left}};
        for (const auto& [nr, nl] : moves) {
            if (nl >= 0 && nl < positions && !seen[nr][nl] && bodyFree(nr, nl)) {
                seen[nr][nl] = true;
                open.push({nr, nl});
            }
        }
    }
    return false;
}

// A way for a wide body also serves a narrower one, so the last width that succeeds is the widest.
// The result is 0 if not even a single cell gets through.
int widestWay(const std::vector<Grid>& stackedBottomFirst) {
    int widest = 0;
    for (int width = 1; width <= kColumns; ++width) {
        if (hasWay(stackedBottomFirst, width)) {
            widest = width;
        }
    }
    return widest;
}

}  // namespace hurdletest
