// One hurdle grid under construction, written in the course's own notation: rows and columns
// of flames, diagonals by their end cells, plus clusters by their centres, walls and ribs.
// Everything here is constexpr: each stage writes its grids down in this notation and the
// compiler packs them into constant tables (with assertions on, a transcription that lays a
// flame outside the grid does not compile); the finished grids go into the shared table through
// storeGrid.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace course {

inline constexpr int kRows = 24;
inline constexpr int kColumns = 12;
inline constexpr int kSections = 20;

// A position written (row, column): row 0 at the bottom, column 0 at the left.
struct Cell {
    int row;
    int column;
};

class HurdleGrid {
public:
    // A grid drawn as the course shows it: 24 lines of 12 characters, the top row (23) first,
    // 'X' a flame and '.' a free cell.
    static constexpr HurdleGrid drawn(std::initializer_list<std::string_view> linesTopFirst) {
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

    // row r: columns a-b
    constexpr HurdleGrid& row(int row, int fromColumn, int toColumn) {
        assert(fromColumn <= toColumn);
        for (int c = fromColumn; c <= toColumn; ++c) {
            set(row, c);
        }
        return *this;
    }
    // column c: rows a-b
    constexpr HurdleGrid& column(int column, int fromRow, int toRow) {
        assert(fromRow <= toRow);
        for (int r = fromRow; r <= toRow; ++r) {
            set(r, column);
        }
        return *this;
    }
    // (r1, c1)-(r2, c2): one flame on each row between the ends, the column moving by one a row.
    constexpr HurdleGrid& diagonal(Cell from, Cell to) {
        const int rowStep = to.row > from.row ? 1 : -1;
        const int columnStep = to.column > from.column ? 1 : -1;
        const int length = (to.row - from.row) * rowStep;
        assert(length > 0 && length == (to.column - from.column) * columnStep &&
               "a diagonal's ends differ by as many rows as columns");
        for (int i = 0; i <= length; ++i) {
            set(from.row + i * rowStep, from.column + i * columnStep);
        }
        return *this;
    }
    // (r, c)
    constexpr HurdleGrid& cell(int row, int column) {
        set(row, column);
        return *this;
    }
    // A centre and its four side neighbours.
    constexpr HurdleGrid& plus(int row, int column) {
        set(row - 1, column);
        set(row, column - 1);
        set(row, column);
        set(row, column + 1);
        set(row + 1, column);
        return *this;
    }
    // Columns 0 and 11 on rows 0 to lastRow.
    constexpr HurdleGrid& walls(int lastRow = kRows - 1) {
        column(0, 0, lastRow);
        column(kColumns - 1, 0, lastRow);
        return *this;
    }
    // Walls plus a rib in columns 1 and 10 on every fourth row from row 3, up to lastRow.
    constexpr HurdleGrid& ribbedFrame(int lastRow = kRows - 1) {
        walls(lastRow);
        for (int r = 3; r <= lastRow; r += 4) {
            set(r, 1);
            set(r, kColumns - 2);
        }
        return *this;
    }

    constexpr int at(int row, int column) const { return m_cells[row][column]; }
    constexpr int flameCount() const {
        int count = 0;
        for (const auto& cells : m_cells) {
            for (std::int32_t value : cells) {
                count += value;
            }
        }
        return count;
    }
    // How many times a piece put a flame on a cell that already burned; pieces of one section
    // never share a cell, so this stays 0 for a correct transcription.
    constexpr int overlapCount() const { return m_overlaps; }

private:
    constexpr void set(int row, int column) {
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

    std::array<std::array<std::int32_t, kColumns>, kRows> m_cells{};
    int m_overlaps = 0;
};

// A finished grid as it is kept in the program: one word per row, bit c set for a flame in
// column c (row 0 first). A stage's 20 grids take 960 bytes.
using PackedGrid = std::array<std::uint16_t, kRows>;
using PackedStage = std::array<PackedGrid, kSections>;

constexpr PackedGrid pack(const HurdleGrid& grid) {
    PackedGrid rows{};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (grid.at(r, c) != 0) {
                rows[r] = static_cast<std::uint16_t>(rows[r] | (1u << c));
            }
        }
    }
    return rows;
}

// The 20 grids a stage writes, section by section, packed.
template <class Written>
constexpr PackedStage packStage(Written written) {
    PackedStage stage{};
    for (int section = 0; section < kSections; ++section) {
        stage[section] = pack(written(section));
    }
    return stage;
}

// Hands the grid to CommonItem::makeHurdle as 24 freshly filled rows.
void storeGrid(const PackedGrid& grid, int section, int stage);

}  // namespace course
