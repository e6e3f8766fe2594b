// One hurdle grid under construction, written in the course's own notation: rows and columns
// of flames, diagonals by their end cells, plus clusters by their centres, walls and ribs.
// Building content only; the finished grid goes into the shared table through storeGrid.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace course {

inline constexpr int kRows = 24;
inline constexpr int kColumns = 12;

// A position written (row, column): row 0 at the bottom, column 0 at the left.
struct Cell {
    int row;
    int column;
};

class HurdleGrid {
public:
    // A grid drawn as the course shows it: 24 lines of 12 characters, the top row (23) first,
    // 'X' a flame and '.' a free cell.
    static HurdleGrid drawn(std::initializer_list<std::string_view> linesTopFirst);

    // row r: columns a-b
    HurdleGrid& row(int row, int fromColumn, int toColumn);
    // column c: rows a-b
    HurdleGrid& column(int column, int fromRow, int toRow);
    // (r1, c1)-(r2, c2): one flame on each row between the ends, the column moving by one a row.
    HurdleGrid& diagonal(Cell from, Cell to);
    // (r, c)
    HurdleGrid& cell(int row, int column);
    // A centre and its four side neighbours.
    HurdleGrid& plus(int row, int column);
    // Columns 0 and 11 on rows 0 to lastRow.
    HurdleGrid& walls(int lastRow = kRows - 1);
    // Walls plus a rib in columns 1 and 10 on every fourth row from row 3, up to lastRow.
    HurdleGrid& ribbedFrame(int lastRow = kRows - 1);

    int at(int row, int column) const { return m_cells[row][column]; }
    int flameCount() const;
    // How many times a piece put a flame on a cell that already burned; pieces of one section
    // never share a cell, so this stays 0 for a correct transcription.
    int overlapCount() const { return m_overlaps; }

private:
    void set(int row, int column);

    std::array<std::array<std::int32_t, kColumns>, kRows> m_cells{};
    int m_overlaps = 0;
};

// Hands the grid to CommonItem::makeHurdle as 24 freshly filled rows, top row first.
void storeGrid(const HurdleGrid& grid, int section, int stage);

}  // namespace course
