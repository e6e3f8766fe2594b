#include "game/state/course/HurdleGrid.h"

#include <cassert>
#include <cstdlib>

#include "game/state/CommonItem.h"

namespace course {

static_assert(kRows == kHurdleRowCount && kColumns == kHurdleColumnCount);

HurdleGrid HurdleGrid::drawn(std::initializer_list<std::string_view> linesTopFirst) {
    assert(linesTopFirst.size() == static_cast<std::size_t>(kRows) && "a drawn grid has 24 lines");
    HurdleGrid grid;
    int r = kRows - 1;
    for (std::string_view line : linesTopFirst) {
        assert(line.size() == static_cast<std::size_t>(kColumns) && "a drawn row has 12 cells");
        for (int c = 0; c < kColumns; ++c) {
            assert((line[c] == 'X' || line[c] == '.') && "cells are drawn as X or .");
            if (line[c] == 'X') {
                grid.set(r, c);
            }
        }
        --r;
    }
    return grid;
}

HurdleGrid& HurdleGrid::row(int row, int fromColumn, int toColumn) {
    assert(fromColumn <= toColumn);
    for (int c = fromColumn; c <= toColumn; ++c) {
        set(row, c);
    }
    return *this;
}

HurdleGrid& HurdleGrid::column(int column, int fromRow, int toRow) {
    assert(fromRow <= toRow);
    for (int r = fromRow; r <= toRow; ++r) {
        set(r, column);
    }
    return *this;
}

HurdleGrid& HurdleGrid::diagonal(Cell from, Cell to) {
    const int rowStep = to.row > from.row ? 1 : -1;
    const int columnStep = to.column > from.column ? 1 : -1;
    const int length = std::abs(to.row - from.row);
    assert(length > 0 && length == std::abs(to.column - from.column) &&
           "a diagonal's ends differ by as many rows as columns");
    for (int i = 0; i <= length; ++i) {
        set(from.row + i * rowStep, from.column + i * columnStep);
    }
    return *this;
}

HurdleGrid& HurdleGrid::cell(int row, int column) {
    set(row, column);
    return *this;
}

HurdleGrid& HurdleGrid::plus(int row, int column) {
    set(row - 1, column);
    set(row, column - 1);
    set(row, column);
    set(row, column + 1);
    set(row + 1, column);
    return *this;
}

HurdleGrid& HurdleGrid::walls(int lastRow) {
    column(0, 0, lastRow);
    column(kColumns - 1, 0, lastRow);
    return *this;
}

HurdleGrid& HurdleGrid::ribbedFrame(int lastRow) {
    walls(lastRow);
    for (int r = 3; r <= lastRow; r += 4) {
        set(r, 1);
        set(r, kColumns - 2);
    }
    return *this;
}

int HurdleGrid::flameCount() const {
    int count = 0;
    for (const auto& cells : m_cells) {
        for (std::int32_t value : cells) {
            count += value;
        }
    }
    return count;
}

void HurdleGrid::set(int row, int column) {
    const bool inside = row >= 0 && row < kRows && column >= 0 && column < kColumns;
    assert(inside && "cell outside the grid");
    if (!inside) {
        return;
    }
    if (m_cells[row][column] != 0) {
        ++m_overlaps;
    }
    m_cells[row][column] = 1;
}

void storeGrid(const HurdleGrid& grid, int section, int stage) {
    std::int32_t cells[kRows][kColumns];
    for (int r = kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            cells[r][c] = grid.at(r, c);
        }
    }
    const std::int32_t* rows[kRows];
    for (int r = 0; r < kRows; ++r) {
        rows[r] = cells[r];
    }
    CommonItem::makeHurdle(rows, section, stage);
}

}  // namespace course
