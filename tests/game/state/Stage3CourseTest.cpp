// Stage 3: a walled shaft with pairs, long bars from alternating walls and a chain of
// diagonals. Motifs are found over the whole stage stacked into one column, so that the
// diagonal across the seam of sections 17 and 18 counts as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/state/HurdleGridView.h"

using namespace hurdletest;

namespace {

// Section lookups go through section(), which fixes this stage number. The tests read the result
// in two forms: as single grids of 24 rows, and as the one tall column from stageRows(), which
// interiorMotifs() splits into shapes. Shape tests need the tall form, because a shape cut at a
// section seam would be counted as two fragments.
constexpr int kStage = 3;
// Sections whose number is a multiple of 4 are left out: they hold no flames, so they split the
// stage into five blocks of three.
const int kFlamed[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19};

Grid section(int s) { return tableGrid(kStage, s); }

// The stage as 480 rows, cell [stageRow][column].
std::vector<std::array<int, kColumns>> stageRows() {
    std::vector<std::array<int, kColumns>> rows;
    for (int s = 0; s < 20; ++s) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            // Appending in section order puts row r of section s at index 24 * s + r, the
            // numbering that the expected values from stageRow() rely on. Section 17, row 22 lands
            // at 17 * 24 + 22 = 430.
            rows.push_back(g.cells[r]);
        }
    }
    return rows;
}

// Interior flames (columns 1 to 10) grouped by touch over the whole stage; cells as
// (stage row, column), sorted bottom first.
std::vector<std::vector<Pos>> interiorMotifs() {
    const auto rows = stageRows();
    const int height = static_cast<int>(rows.size());
    // Sizing the vector value-initialises its arrays, so each flag starts out false.
    std::vector<std::array<bool, kColumns>> seen(height);
    std::vector<std::vector<Pos>> out;
    // Scanning rows from the bottom and columns from the left means a motif is found at its
    // lowest, leftmost cell. The output is therefore ordered by starting row, and the tests that
    // index bars[k] or chain[k] depend on that order.
    for (int r = 0; r < height; ++r) {
        // Columns 0 and 11 stay out of the search. The walls run the full height of a section, so
        // including them would fuse each motif that touches a wall into one huge shape.
        for (int c = 1; c <= 10; ++c) {
            if (rows[r][c] != 1 || seen[r][c]) {
                continue;
            }
            std::vector<Pos> motif;
            std::vector<Pos> stack{{r, c}};
            // A cell is marked when it is pushed, not when it is popped; otherwise several
            // neighbours could push it and it would appear in the motif more than once.
            seen[r][c] = true;
            while (!stack.empty()) {
                const Pos p = stack.back();
                stack.pop_back();
                motif.push_back(p);
                // All eight neighbours count as touching. The cells of a diagonal meet only at
                // their corners, so a four-way search would break it into single flames.
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nr = p.row + dr;
                        const int nc = p.column + dc;
                        // The range tests come first so that short-circuiting keeps rows[nr][nc]
                        // from being read outside the stage, for example at nr = -1 when p is on
                        // row 0.
                        if (nr >= 0 && nr < height && nc >= 1 && nc <= 10 && rows[nr][nc] == 1 && !seen[nr][nc]) {
                            seen[nr][nc] = true;
                            stack.push_back({nr, nc});
                        }
                    }
                }
            }
            // The stack yields cells in search order. After sorting, front() is the lowest cell
            // and, within one row, the leftmost, which the shape checks and the tests take for
            // granted.
            std::sort(motif.begin(), motif.end());
            out.push_back(motif);
        }
    }
    return out;
}

// Expects a sorted motif, because cell i is compared with column fromColumn + i. With length 6 and
// fromColumn 5 the cells must be at columns 5 to 10 of one row.
bool isHorizontal(const std::vector<Pos>& m, int length, int fromColumn) {
    // The size check also guards the indexing below, including m[0].
    if (static_cast<int>(m.size()) != length) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (m[i].row != m[0].row || m[i].column != fromColumn + i) {
            return false;
        }
    }
    return true;
}

// A whole diagonal: six cells on six rows rising away from the wall its foot touches.
bool isDiagonal(const std::vector<Pos>& m, bool fromLeft) {
    if (m.size() != 6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        // From the left the columns run 1, 2, 3, 4, 5, 6, and from the right 10, 9, 8, 7, 6, 5.
        // Either way the tip stops short of the opposite wall.
        const int column = fromLeft ? 1 + i : 10 - i;
        if (m[i].row != m[0].row + i || m[i].column != column) {
            return false;
        }
    }
    return true;
}

// Moves the contents towards higher row numbers, then puts wall cells back into the rows opened at
// the bottom. Without them the result could not equal a walled section. Flames pushed past row 23
// are lost, and the comparisons in RepeatsAndMirrors count on that.
Grid movedUp(const Grid& g, int rows) {
    Grid out = shifted(g, rows, 0);
    for (int r = 0; r < rows; ++r) {
        out.cells[r][0] = 1;
        out.cells[r][kColumns - 1] = 1;
    }
    return out;
}

// Drops the two wall characters, so character i of the result is column i + 1.
std::string interiorText(const Grid& g, int row) { return rowText(g, row).substr(1, 10); }

// The result is an interior run only if columns 0 and 11 are burning, since freeRuns() gets the
// whole row. In an empty section the same call would measure across the wall columns too. A row
// without free runs gives 0.
int longestInteriorRun(const Grid& g, int row) {
    int best = 0;
    for (const FreeRun& run : freeRuns(g, row)) {
        best = std::max(best, run.length());
    }
    return best;
}

}  // namespace

TEST(Stage3Course, WallsStandInEveryFlamedSectionOnly) {
    for (int s = 0; s < 20; ++s) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            // The remainder picks out the empty sections 0, 4, 8, 12 and 16, where both outer
            // columns must be free.
            const bool walled = s % 4 != 0;
            EXPECT_EQ(g.at(r, 0), walled ? 1 : 0) << s << "/" << r;
            EXPECT_EQ(g.at(r, 11), walled ? 1 : 0) << s << "/" << r;
        }
    }
    EXPECT_EQ(rowText(section(1), 0), "X..........X");
    EXPECT_TRUE(isEmpty(tableGrid(4, 0))) << "the stage ends walled and the next section is empty";
}

TEST(Stage3Course, EveryInteriorFlameBelongsToOneMotif) {
    const auto motifs = interiorMotifs();
    std::vector<std::vector<Pos>> pairs, bars, diagonals, cut;
    for (const auto& m : motifs) {
        // A motif belongs to the section of its lowest row. The diagonal that starts at stage row
        // 430 gives 430 / 24 = 17, although its upper cells lie in section 18.
        const int section = m.front().row / kRows;
        SCOPED_TRACE(testing::Message() << "motif from stage row " << m.front().row << " column " << m.front().column);
        if (section <= 11) {
            // The size is tested first, so m[1] is not read for a one-cell motif. ASSERT ends the
            // test at the first misshapen motif, before it can enter the lists and shift the
            // indices used later.
            ASSERT_TRUE(m.size() == 2 && m[1].row == m[0].row && m[1].column == m[0].column + 1) << "a pair";
            pairs.push_back(m);
        } else if (section <= 15) {
            // A bar covers columns 1 to 6 or 5 to 10, so it touches one wall and leaves four free
            // columns at the other.
            ASSERT_TRUE(isHorizontal(m, 6, 1) || isHorizontal(m, 6, 5)) << "a long bar";
            bars.push_back(m);
        } else if (m.size() == 6) {
            ASSERT_TRUE(isDiagonal(m, true) || isDiagonal(m, false)) << "a diagonal";
            diagonals.push_back(m);
        } else {
            // From section 16 up, whatever does not have six cells lands here; the checks below
            // allow exactly one such motif and pin down each of its cells.
            cut.push_back(m);
        }
    }
    // These totals agree with the flame counts in FlamesBySortOfMotif: 44 * 2 = 88, 14 * 6 = 84
    // and 7 * 6 + 7 = 49.
    EXPECT_EQ(pairs.size(), 44u);
    EXPECT_EQ(bars.size(), 14u);
    EXPECT_EQ(diagonals.size(), 7u);
    ASSERT_EQ(cut.size(), 1u);
    // The last diagonal climbs from column 10 and reaches column 6 on row 23, the top row of the
    // stage. Two more flames at columns 4 and 5 of that row touch it, hence seven cells. Sorting
    // puts column 4 ahead of column 6.
    EXPECT_EQ(cut[0], (std::vector<Pos>{{stageRow(19, 19), 10},
                                        {stageRow(19, 20), 9},
                                        {stageRow(19, 21), 8},
                                        {stageRow(19, 22), 7},
                                        {stageRow(19, 23), 4},
                                        {stageRow(19, 23), 5},
                                        {stageRow(19, 23), 6}}));

    // Long bars every 5 stage rows from 316, alternating walls from the left.
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(testing::Message() << "long bar " << k);
        EXPECT_EQ(bars[k].front().row, 316 + 5 * k);
        EXPECT_EQ(bars[k].front().column, k % 2 == 0 ? 1 : 5);
    }
    // Diagonal feet every 9 stage rows from 412, left for even k.
    std::vector<std::vector<Pos>> chain = diagonals;
    // The seven-cell motif starts highest, so appending it keeps the chain in row order: its foot
    // is at 412 + 9 * 7 = 475, which is section 19, row 19.
    chain.push_back(cut[0]);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(testing::Message() << "diagonal " << k);
        EXPECT_EQ(chain[k].front().row, 412 + 9 * k);
        EXPECT_EQ(chain[k].front().column, k % 2 == 0 ? 1 : 10);
        if (k > 0) {
            // A diagonal ends five rows above its foot, so 9 - 5 - 1 = 3 rows remain. This holds
            // for the last link too, because only the foot of the upper motif is used.
            EXPECT_EQ(chain[k].front().row - chain[k - 1].back().row - 1, 3) << "three free rows between";
        }
    }
    // The diagonal across the seam of sections 17 and 18.
    EXPECT_EQ(chain[2].front().row, stageRow(17, 22));
    EXPECT_EQ(chain[2].back().row, stageRow(18, 3));
}

TEST(Stage3Course, OnlyLedgesBarsAndFeetTouchAWallAndRowsHoldOneMotif) {
    for (const auto& m : interiorMotifs()) {
        for (const Pos& p : m) {
            if (p.column != 1 && p.column != 10) {
                continue;
            }
            // The limit is 6 or more so that the seven-cell motif at the top also qualifies.
            // Requiring different first and last rows keeps bars out, and only the lowest cell may
            // be the one at the wall.
            const bool foot = m.size() >= 6 && m.front().row < m.back().row && p == m.front();
            const bool bar = m.size() == 6 && m.front().row == m.back().row;
            const bool ledge = m.size() == 2;
            EXPECT_TRUE(foot || bar || ledge) << "stage row " << p.row << " column " << p.column;
        }
    }
    std::map<int, int> motifsPerRow;
    for (const auto& m : interiorMotifs()) {
        // The set counts a motif once per row, however many of its cells lie there; a long bar
        // adds 1, not 6.
        std::set<int> rows;
        for (const Pos& p : m) {
            rows.insert(p.row);
        }
        for (int r : rows) {
            ++motifsPerRow[r];
        }
    }
    for (auto [row, count] : motifsPerRow) {
        // The exception is the row with two pairs side by side, drawn as .XX....XX. between the
        // walls.
        EXPECT_EQ(count, row == stageRow(5, 3) ? 2 : 1) << "stage row " << row;
    }
}

TEST(Stage3Course, FlamesBySortOfMotif) {
    int walls = 0;
    int interior = 0;
    for (int s : kFlamed) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            // Cells hold 0 or 1, so adding them counts flames. Two walls of 24 rows in 15 sections
            // make 720.
            walls += g.at(r, 0) + g.at(r, 11);
            for (int c = 1; c <= 10; ++c) {
                interior += g.at(r, c);
            }
        }
    }
    EXPECT_EQ(walls, 720);
    EXPECT_EQ(interior, 88 + 84 + 49);
}

TEST(Stage3Course, RowKindsAndTheirFreeRuns) {
    std::map<std::string, int> kinds;
    int singleCellRows = 0;
    for (int s : kFlamed) {
        const Grid g = section(s);
        for (int r = 0; r < kRows; ++r) {
            // The central limit for this stage: even the tightest row leaves four neighbouring
            // columns free.
            EXPECT_GE(longestInteriorRun(g, r), 4) << s << "/" << r << " " << rowText(g, r);
            const std::string text = interiorText(g, r);
            // Rows with one interior flame come from the diagonals and are tallied apart, which
            // keeps ten more patterns out of the table below.
            if (std::count(text.begin(), text.end(), 'X') == 1) {
                ++singleCellRows;
                const int c = static_cast<int>(text.find('X')) + 1;
                EXPECT_GE(longestInteriorRun(g, r), 5);
                // A flame at column c leaves c - 1 columns on one side and 10 - c on the other.
                // Columns 5 and 6 give 4 and 5, so the longer run is 5; any other column leaves at
                // least 6.
                EXPECT_EQ(longestInteriorRun(g, r) == 5, c == 5 || c == 6) << s << "/" << r;
            } else {
                ++kinds[text];
            }
        }
    }
    // Seven whole diagonals give 42 such rows and the last one adds 4, as its top row holds three
    // flames.
    EXPECT_EQ(singleCellRows, 46);
    // The whole map is compared, so a row pattern that is not listed fails as well. The counts add
    // up to 314, and with the 46 single-flame rows that makes 360, or 15 sections of 24 rows.
    EXPECT_EQ(kinds, (std::map<std::string, int>{
                         {"..........", 256},
                         {"XX........", 4},
                         {".XX.......", 13},
                         {"..XX......", 2},
                         {"....XX....", 7},
                         {".....XX...", 1},
                         {"......XX..", 4},
                         {".......XX.", 10},
                         {"........XX", 1},
                         {".XX....XX.", 1},
                         {"XXXXXX....", 7},
                         {"....XXXXXX", 7},
                         {"...XXX....", 1},
                     }));
    for (const std::string& exactlyFour : {std::string("XXXXXX...."), std::string("....XXXXXX"),
                                           std::string("....XX...."), std::string(".XX....XX.")}) {
        Grid g;
        for (int c = 0; c < 10; ++c) {
            g.cells[0][c + 1] = exactlyFour[c] == 'X' ? 1 : 0;
        }
        // The walls must be set, or the free run of XXXXXX.... would reach into column 11 and
        // measure 5 instead of 4.
        g.cells[0][0] = g.cells[0][11] = 1;
        EXPECT_EQ(longestInteriorRun(g, 0), 4) << exactlyFour;
    }
    EXPECT_EQ(longestInteriorRun(section(19), 23), 4);
    // Run ends are inclusive: columns 4 to 7 are the four free cells between the two pairs, and
    // columns 1 and 10 are left as single gaps.
    EXPECT_EQ(freeRuns(section(5), 3), (std::vector<FreeRun>{{1, 1}, {4, 7}, {10, 10}}));
    for (int s : {0, 4, 8, 12, 16}) {
        for (int r = 0; r < kRows; ++r) {
            EXPECT_EQ(longestFreeRun(section(s), r), 12);
        }
    }
}

TEST(Stage3Course, ColumnsFreeThroughAWholeDiagonal) {
    const auto rows = stageRows();
    auto freeThroughout = [&](int fromRow, int toRow) {
        std::vector<int> columns;
        for (int c = 1; c <= 10; ++c) {
            bool free = true;
            for (int r = fromRow; r <= toRow; ++r) {
                // Both end rows are included, and one flame anywhere in the range rules the column
                // out.
                free = free && rows[r][c] == 0;
            }
            if (free) {
                columns.push_back(c);
            }
        }
        return columns;
    };
    // Stops before the eighth diagonal, whose sixth row would be 475 + 5 = 480, one past the last
    // stage row. It gets its own check with five rows.
    for (int k = 0; k < 7; ++k) {
        const int foot = 412 + 9 * k;
        EXPECT_EQ(freeThroughout(foot, foot + 5), k % 2 == 0 ? (std::vector<int>{7, 8, 9, 10}) : (std::vector<int>{1, 2, 3, 4}))
            << "diagonal " << k;
    }
    EXPECT_EQ(freeThroughout(stageRow(19, 19), stageRow(19, 23)), (std::vector<int>{1, 2, 3}));
}

TEST(Stage3Course, PairPlacesByBlock) {
    std::vector<std::vector<Pos>> pairs;
    for (const auto& m : interiorMotifs()) {
        if (m.front().row < stageRow(12, 0)) {
            pairs.push_back(m);
        }
    }
    std::map<int, std::multiset<int>> leftColumnsByBlock;
    for (const auto& p : pairs) {
        // Dividing by 24 and then by 4 turns a stage row into a block number: row 123 is in
        // section 5, which is block 1. The multiset keeps repeated columns, so how often a place
        // is used can be checked too.
        leftColumnsByBlock[p.front().row / kRows / 4].insert(p.front().column);
        EXPECT_NE(p.front().column, 4) << "columns 4-5 never hold a pair";
    }
    // Sections 1-3: seven places, the left ledge four times and the right ledge once.
    const std::multiset<int>& first = leftColumnsByBlock[0];
    EXPECT_EQ(first.size(), 15u);
    EXPECT_EQ((std::set<int>(first.begin(), first.end())), (std::set<int>{1, 2, 3, 5, 7, 8, 9}));
    EXPECT_EQ(first.count(1), 4u);
    EXPECT_EQ(first.count(9), 1u);
    // Sections 5-7: left, centre and right, and one pair at columns 6-7.
    EXPECT_EQ(leftColumnsByBlock[1], (std::multiset<int>{2, 2, 2, 2, 2, 5, 5, 5, 5, 5, 6, 8, 8, 8, 8}));
    std::vector<std::vector<Pos>> third;
    for (const auto& p : pairs) {
        if (p.front().row >= stageRow(9, 0)) {
            third.push_back(p);
        }
    }
    // Completes the 44 pairs as 15 + 15 + 14, and must hold before third[13] is read.
    ASSERT_EQ(third.size(), 14u);
    EXPECT_EQ(third.front().front(), (Pos{stageRow(9, 5), 2}));
    // The last pair is left out of the loop because it breaks the alternation and sits at column
    // 5.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(third[i].front().column, i % 2 == 0 ? 2 : 8) << "pair " << i;
    }
    EXPECT_EQ(third[13].front(), (Pos{stageRow(11, 20), 5}));
    EXPECT_EQ(pairs.front().front(), (Pos{stageRow(1, 4), 2}) ) << "the first interior flames";

    // Rows without interior flames between consecutive pair rows of one block.
    std::set<std::pair<int, int>> adjacent;
    for (int block = 0; block < 3; ++block) {
        std::vector<int> pairRows;
        for (const auto& p : pairs) {
            if (p.front().row / kRows / 4 == block) {
                pairRows.push_back(p.front().row);
            }
        }
        // Two pairs can share a row, as in section 5, row 3. Without removing the duplicate the
        // gap would come out as -1 and fail the check below. The rows are already ascending, which
        // std::unique needs to bring equal values together.
        pairRows.erase(std::unique(pairRows.begin(), pairRows.end()), pairRows.end());
        for (std::size_t i = 1; i < pairRows.size(); ++i) {
            const int gap = pairRows[i] - pairRows[i - 1] - 1;
            EXPECT_GE(gap, 0);
            EXPECT_LE(gap, 6) << "block " << block << " at stage row " << pairRows[i];
            if (gap == 0) {
                adjacent.insert({pairRows[i - 1], pairRows[i]});
            }
        }
    }
    // In both places the two pairs lie near opposite walls, so they do not touch even though their
    // rows are neighbours, and the search keeps them apart.
    EXPECT_EQ(adjacent, (std::set<std::pair<int, int>>{{stageRow(3, 13), stageRow(3, 14)},
                                                        {stageRow(3, 21), stageRow(3, 22)}}));
}

TEST(Stage3Course, RepeatsAndMirrors) {
    for (int s : kFlamed) {
        for (int t : kFlamed) {
            if (s != t) {
                EXPECT_NE(section(s), section(t)) << s << " " << t;
                EXPECT_NE(mirrored(section(s)), section(t)) << s << " " << t;
            }
        }
    }
    // Bars repeat every 5 rows and change sides each time. Section 14 has them on rows 0, 5, 10,
    // 15 and 20 starting at the left, and section 15 on rows 1, 6, 11, 16 and 21 starting at the
    // right.
    EXPECT_EQ(movedUp(mirrored(section(14)), 1), section(15));
    // The bar on row 20 of section 14 would land on row 24 and drops out, leaving rows 4, 9, 14
    // and 19.
    EXPECT_EQ(movedUp(section(14), 4), section(13));
    // Mirrored feet on rows 1, 10 and 19 move to 4, 13 and 22. The shift also pushes the odd top
    // row of section 19 out of the grid.
    EXPECT_EQ(movedUp(mirrored(section(19)), 3), section(17));
}

TEST(Stage3Course, DrawnSections) {
    // The strings are listed from the top, so the first is row 23 and the last is row 0.
    EXPECT_EQ(section(3), drawn({
                              "X..........X", "XXX........X", "X.......XX.X", "X..........X",
                              "X..........X", "X..........X", "X..........X", "X..........X",
                              "X..........X", "X......XX..X", "XXX........X", "X..........X",
                              "X..........X", "X..........X", "X..........X", "X..........X",
                              "X..........X", "X..XX......X", "X..........X", "X........XXX",
                              "X..........X", "X..........X", "X..........X", "X..........X",
                          }));
    EXPECT_EQ(section(19), drawn({
                               "X...XXX....X", "X......X...X", "X.......X..X", "X........X.X",
                               "X.........XX", "X..........X", "X..........X", "X..........X",
                               "X.....X....X", "X....X.....X", "X...X......X", "X..X.......X",
                               "X.X........X", "XX.........X", "X..........X", "X..........X",
                               "X..........X", "X....X.....X", "X.....X....X", "X......X...X",
                               "X.......X..X", "X........X.X", "X.........XX", "X..........X",
                           }));
}
