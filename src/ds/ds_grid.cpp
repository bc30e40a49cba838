/*
 * Holds and edits a two-dimensional block of values, stored row after row in one allocation. Most
 * calls turn two corners, or a centre and radius, into a clipped set of cells, walk it, and either
 * pass each cell to GridCell_Apply or fold it into a result. The product of m_width and m_height
 * must match the live cells in m_cells, so the three change together. SetSize and Resize replace
 * the block, while Shuffle and SortRows move cells as bits, so each value keeps a single owner. No
 * lock is taken here.
 */
#include "ds/ds_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/random.h"
#include "core/shared_string.h"
#include "ds/ds_common.h"

namespace {

// A rectangle clipped to the grid, inclusive; empty when x0 > x1 or y0 > y1.
struct CellRect {
    int32_t x0, y0, x1, y1;
};

// On a 10 x 10 grid, corners (12, 3) and (4, -2) give x 4 to 9 and y 0 to 3. A rectangle wholly
// outside comes out reversed: x from 12 to 15 gives x0 12 and x1 9, so loops over it do not start.
CellRect ClipRect(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)), std::min(w - 1, std::max(x1, x2)),
            std::min(h - 1, std::max(y1, y2))};
}

// Calls visit(x, y) for each cell of the rectangle, column by column, until it returns false.
template <class Visit>
void ForEachInRect(const CellRect& r, Visit visit) {
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t y = r.y0; y <= r.y1; ++y) {
            if (!visit(x, y)) return;
        }
    }
}

// The same over the cells whose integer coordinates lie within r of (cx, cy).
template <class Visit>
void ForEachInDisk(int32_t w, int32_t h, double cx, double cy, double r, Visit visit) {
    // Clamps before the cast, as converting a double outside the int32_t range is undefined. NaN
    // becomes -1, which as an upper bound leaves the walk empty.
    const auto bound = [](double v, double hi) {
        return std::isnan(v) ? -1 : static_cast<int32_t>(std::clamp(v, -1.0, hi));
    };
    const int32_t x0 = std::max(0, bound(std::floor(cx - r), w));
    const int32_t x1 = std::min(w - 1, bound(std::ceil(cx + r), w));
    const int32_t y0 = std::max(0, bound(std::floor(cy - r), h));
    const int32_t y1 = std::min(h - 1, bound(std::ceil(cy + r), h));
    // The box is a rough cut and the distance test decides. Centre (2.5, 2) with r 1 spans x 1 to
    // 4 and y 1 to 3, but only (2, 2) and (3, 2), at squared distance 0.25, are visited.
    const double r2 = r * r;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            const double dx = x - cx;
            const double dy = y - cy;
            if (dx * dx + dy * dy <= r2 && !visit(x, y)) return;
        }
    }
}

double AsReal(const TaggedValue* v) { return v->kind == VALUE_REAL ? v->real : Value_GetReal(v); }

// Keeps the largest (sign 1) or smallest (sign -1) cell met; notes when strings and numbers were mixed.
struct Extreme {
    int32_t sign;
    // Points into the grid, so no cell may change between the walk and Finish.
    const TaggedValue* best = nullptr;
    bool mixed = false;

    void Visit(const TaggedValue* c) {
        if (best == nullptr) {
            best = c;
            return;
        }
        // best is one of the cells already seen, so the first change between string and number is
        // caught here, whichever cell wins later.
        if ((c->kind == VALUE_STRING) != (best->kind == VALUE_STRING)) mixed = true;
        // Cells that compare equal leave the earlier one in place.
        if (DsValue_Compare(best, c) * sign < 0) best = c;
    }

    void Finish(TaggedValue* result, const char* name) const {
        if (best == nullptr) return;
        if (mixed && DsCheckedMode) {
            releaseConsole.Output("Warning:: %s called on grid with mix of strings and numerical values\n", name);
        }
        DsValue_Release(result);
        DsValue_Copy(result, best);
    }
};

}  // namespace

void GridCell_Apply(GridCellOp op, TaggedValue* cell, const TaggedValue* value) {
    // Two reals own nothing, so the result is written in place without a release. GRID_SET stays
    // out because the else branch would multiply.
    if (Value_BothReal(cell, value) && op != GRID_SET) {
        if (op == GRID_ADD) {
            cell->real += value->real;
        } else {
            cell->real *= value->real;
        }
        return;
    }
    switch (op) {
        case GRID_SET:
            DsValue_Store(cell, value);
            return;
        case GRID_ADD: {
            const bool cellText = cell->kind == VALUE_STRING;
            const bool valueText = value->kind == VALUE_STRING;
            if (cellText && valueText) {
                // Both operands are read before the cell is released, here and in the numeric
                // branches, since value may be the cell itself when a grid is applied onto its own
                // cells.
                char* joined = String_Concat(Value_GetStringText(cell), Value_GetStringText(value));
                DsValue_Release(cell);
                if (joined != nullptr) {
                    value_detail::AdoptText(cell, joined, static_cast<int32_t>(std::strlen(joined)));
                } else {
                    Value_MakeString(cell, nullptr);
                }
            } else if (cellText || valueText) {
                // The added value replaces the cell: adding 2 to a cell holding "a" leaves 2.
                DsValue_Store(cell, value);
            } else {
                const double sum = AsReal(cell) + AsReal(value);
                DsValue_Release(cell);
                Value_InitReal(cell, sum);
            }
            return;
        }
        case GRID_MULTIPLY: {
            if (cell->kind == VALUE_STRING || value->kind == VALUE_STRING) return;
            const double product = AsReal(cell) * AsReal(value);
            DsValue_Release(cell);
            Value_InitReal(cell, product);
            return;
        }
    }
}

void CDS_Grid::SetSize(int32_t w, int32_t h) {
    for (int64_t i = 0, n = int64_t{m_width} * m_height; i < n; ++i) {
        DsValue_Release(&m_cells[i]);
    }
    MemoryManager::Free(m_cells);
    m_cells = nullptr;
    // From here the grid is a valid 0 x 0 one, so the early returns below leave it empty and later
    // walks find no cell.
    m_width = m_height = 0;
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Taken in 64 bits: 70000 x 70000 is 4900000000, which would overflow int32_t and here exceeds
    // kMaxCells.
    const int64_t cells = int64_t{w} * h;
    if (cells > CDS_Grid::kMaxCells) return;
    if (cells > 0) {
        // No loop fills the new cells, so the block must arrive reading as the real 0. SortRows
        // overwrites its whole block and passes false instead.
        m_cells = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(cells * sizeof(TaggedValue)), true));
        if (m_cells == nullptr) return;
    }
    m_width = w;
    m_height = h;
}

// A cell's index depends on the width, so the block cannot just be extended: from 4 x 3 to 2 x 5,
// cell (1, 2) moves from index 9 to index 5. A size over the limit or a failed allocation ends in
// an empty 0 x 0 grid.
void CDS_Grid::Resize(int32_t w, int32_t h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    TaggedValue* cells = nullptr;
    if (int64_t{w} * h > CDS_Grid::kMaxCells) {
        w = h = 0;
    } else if (int64_t{w} * h > 0) {
        cells = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(int64_t{w} * h * sizeof(TaggedValue)), true));
        if (cells == nullptr) w = h = 0;
    }
    for (int32_t y = 0; y < std::min(h, m_height); ++y) {
        for (int32_t x = 0; x < std::min(w, m_width); ++x) {
            DsValue_Copy(&cells[x + int64_t{y} * w], Cell(x, y));
        }
    }
    // The old cells may go only now, when the copies hold their own share of what both sizes have
    // in common.
    SetSize(0, 0);
    m_cells = cells;
    m_width = w;
    m_height = h;
}

void CDS_Grid::CopyFrom(const CDS_Grid* src) {
    // SetSize would otherwise release the very cells to be copied.
    if (src == this) return;
    SetSize(src->m_width, src->m_height);
    // Counts this grid's cells, not the source's: after a failed allocation there are none and
    // nothing is copied.
    for (int64_t i = 0, n = int64_t{m_width} * m_height; i < n; ++i) {
        DsValue_Copy(&m_cells[i], &src->m_cells[i]);
    }
}

void CDS_Grid::Clear(const TaggedValue* value) {
    for (int64_t i = 0, n = int64_t{m_width} * m_height; i < n; ++i) {
        DsValue_Store(&m_cells[i], value);
    }
}

void CDS_Grid::ApplyCell(GridCellOp op, int32_t handle, int32_t x, int32_t y, const TaggedValue* value) {
    // Contains compares as unsigned, so negative coordinates fail too. The message does not depend
    // on DsCheckedMode.
    if (!Contains(x, y)) {
        releaseConsole.Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", handle, x, y,
                              m_width, m_height);
        return;
    }
    GridCell_Apply(op, Cell(x, y), value);
}

void CDS_Grid::ApplyRegion(GridCellOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TaggedValue* value) {
    // Each cell changes on its own, so the order of the walk is not seen: row by row follows the memory.
    const CellRect r = ClipRect(m_width, m_height, x1, y1, x2, y2);
    for (int32_t y = r.y0; y <= r.y1; ++y) {
        TaggedValue* row = Cell(0, y);
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            GridCell_Apply(op, &row[x], value);
        }
    }
}

void CDS_Grid::ApplyDisk(GridCellOp op, double cx, double cy, double r, const TaggedValue* value) {
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t x, int32_t y) {
        GridCell_Apply(op, Cell(x, y), value);
        return true;
    });
}

void CDS_Grid::ApplyGridRegion(GridCellOp op, const CDS_Grid* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t xpos, int32_t ypos) {
    int64_t xs = std::max(0, std::min(x1, x2));
    int64_t xe = std::min(src->m_width - 1, std::max(x1, x2));
    int64_t ys = std::max(0, std::min(y1, y2));
    int64_t ye = std::min(src->m_height - 1, std::max(y1, y2));
    int64_t tx = xpos;
    int64_t ty = ypos;
    // A negative target drops leading source columns: with xpos -2 and source columns 0 to 4, xs
    // becomes 2 and column 2 lands at 0. The 64-bit variables keep extreme offsets from
    // overflowing.
    if (tx < 0) {
        xs -= tx;
        tx = 0;
    }
    if (ty < 0) {
        ys -= ty;
        ty = 0;
    }
    // Cuts what would pass the far edge: columns 0 to 4 aimed at 3 in a grid 5 wide give xe = 0 +
    // 5 - 1 - 3 = 1, landing on 3 and 4. A target beyond the edge makes xe less than xs.
    if (xe - xs + tx > m_width - 1) xe = xs + m_width - 1 - tx;
    if (ye - ys + ty > m_height - 1) ye = ys + m_height - 1 - ty;
    // Walking away from the destination makes an overlapping transfer within one grid read every source cell
    // before it is overwritten.
    const int64_t xStep = xs < tx ? -1 : 1;
    // The y direction matters when xs equals tx, as source and target then share columns;
    // otherwise the x order alone protects the source.
    const int64_t yStep = ys < ty ? -1 : 1;
    if (xs > xe || ys > ye) return;
    // Both ends are tested so that one loop serves either direction. Columns 0 to 2 moved to 1
    // within one grid go 2, 1, 0, so column 2 is read before column 1 is written over it.
    for (int64_t x = xStep < 0 ? xe : xs; x >= xs && x <= xe; x += xStep) {
        for (int64_t y = yStep < 0 ? ye : ys; y >= ys && y <= ye; y += yStep) {
            const int64_t dx = tx + x - xs;
            const int64_t dy = ty + y - ys;
            if (dx >= 0 && dx < m_width && dy >= 0 && dy < m_height && x >= 0 && x < src->m_width && y >= 0 &&
                y < src->m_height) {
                GridCell_Apply(op, Cell(static_cast<int32_t>(dx), static_cast<int32_t>(dy)),
                               src->Cell(static_cast<int32_t>(x), static_cast<int32_t>(y)));
            }
        }
    }
}

void CDS_Grid::GetMax(TaggedValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    Extreme best{1};
    ForEachInRect(ClipRect(m_width, m_height, x1, y1, x2, y2), [&](int32_t x, int32_t y) {
        best.Visit(Cell(x, y));
        return true;
    });
    // The winner is copied once, after the walk, so cells that lose cost no copy or release.
    best.Finish(result, "ds_grid_get_max");
}

void CDS_Grid::GetMin(TaggedValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    Extreme best{-1};
    ForEachInRect(ClipRect(m_width, m_height, x1, y1, x2, y2), [&](int32_t x, int32_t y) {
        best.Visit(Cell(x, y));
        return true;
    });
    best.Finish(result, "ds_grid_get_min");
}

void CDS_Grid::GetDiskMax(TaggedValue* result, double cx, double cy, double r) const {
    Extreme best{1};
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t x, int32_t y) {
        best.Visit(Cell(x, y));
        return true;
    });
    best.Finish(result, "ds_grid_get_disk_max");
}

void CDS_Grid::GetDiskMin(TaggedValue* result, double cx, double cy, double r) const {
    Extreme best{-1};
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t x, int32_t y) {
        best.Visit(Cell(x, y));
        return true;
    });
    best.Finish(result, "ds_grid_get_disk_min");
}

double CDS_Grid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    double sum = 0.0;
    // Each cell is taken as a number argument would be, with that accessor's error for a cell that is none.
    ForEachInRect(ClipRect(m_width, m_height, x1, y1, x2, y2), [&](int32_t x, int32_t y) {
        TaggedValue* c = Cell(x, y);
        // Cells of other kinds go through the accessor here, while GetMean, GetDiskSum and
        // GetDiskMean pass over them.
        sum += c->kind == VALUE_REAL ? c->real : QBGR(c, 0);
        return true;
    });
    return sum;
}

// Divides by the number of reals met, not by the area: cells 2, "a" and 4 give 6 / 2 = 3. Without
// a real the result is 0, which avoids dividing by zero.
double CDS_Grid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    double sum = 0.0;
    int64_t count = 0;
    ForEachInRect(ClipRect(m_width, m_height, x1, y1, x2, y2), [&](int32_t x, int32_t y) {
        const TaggedValue* c = Cell(x, y);
        if (c->kind == VALUE_REAL) {
            sum += c->real;
            ++count;
        }
        return true;
    });
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

double CDS_Grid::GetDiskSum(double cx, double cy, double r) const {
    double sum = 0.0;
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t x, int32_t y) {
        const TaggedValue* c = Cell(x, y);
        if (c->kind == VALUE_REAL) sum += c->real;
        return true;
    });
    return sum;
}

double CDS_Grid::GetDiskMean(double cx, double cy, double r) const {
    double sum = 0.0;
    int64_t count = 0;
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t x, int32_t y) {
        const TaggedValue* c = Cell(x, y);
        if (c->kind == VALUE_REAL) {
            sum += c->real;
            ++count;
        }
        return true;
    });
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Equality is within DsPrecision: at the default, 1 matches a cell of 1.000000001. A match at (0,
// 5) is reported before one at (1, 0), as column 0 is walked first.
bool CDS_Grid::FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TaggedValue* value, int32_t* x,
                         int32_t* y) const {
    bool found = false;
    ForEachInRect(ClipRect(m_width, m_height, x1, y1, x2, y2), [&](int32_t cx, int32_t cy) {
        found = DsValue_Compare(Cell(cx, cy), value) == 0;
        if (found) {
            *x = cx;
            *y = cy;
        }
        // The walk must stop at a match, or the next cell would set found back to false.
        return !found;
    });
    return found;
}

// The position is written only on a match, so callers must test the return value first.
bool CDS_Grid::FindValueDisk(double cx, double cy, double r, const TaggedValue* value, int32_t* x, int32_t* y) const {
    bool found = false;
    ForEachInDisk(m_width, m_height, cx, cy, r, [&](int32_t px, int32_t py) {
        found = DsValue_Compare(Cell(px, py), value) == 0;
        if (found) {
            *x = px;
            *y = py;
        }
        return !found;
    });
    return found;
}

void CDS_Grid::Shuffle() {
    if (m_cells == nullptr) return;
    // Eight turns per cell, so 48 for a 3 x 2 grid. With a side of 0 the loop does not run and
    // Random_Below gets no zero limit.
    for (int64_t i = 0, n = int64_t{m_width} * m_height * 8; i < n; ++i) {
        // Four numbers are drawn on each turn, even when both ends are the same cell. Changing
        // their order gives another shuffle for the same random sequence.
        const int32_t xa = static_cast<int32_t>(Random_Below(m_width));
        const int32_t xb = static_cast<int32_t>(Random_Below(m_width));
        const int32_t ya = static_cast<int32_t>(Random_Below(m_height));
        const int32_t yb = static_cast<int32_t>(Random_Below(m_height));
        // Swapping whole values carries along what they own, with no copy or release.
        if (xa != xb || ya != yb) std::swap(*Cell(xa, ya), *Cell(xb, yb));
    }
}

void CDS_Grid::SortRows(int32_t column, int32_t direction) {
    if (column < 0 || column >= m_width) return;
    std::vector<int32_t> rows(static_cast<size_t>(m_height));
    // Row numbers are sorted first, then cells moved: column values 5, 2, 9 give rows 1, 0, 2
    // ascending and 2, 0, 1 descending. New row i is old row rows[i].
    for (int32_t i = 0; i < m_height; ++i) {
        rows[i] = i;
    }
    // The comparison need not be a consistent order (tolerance, strings against numbers), so a merge sort, which
    // stays within the array whatever it answers.
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        return DsValue_Compare(Cell(column, a), Cell(column, b)) * direction < 0;
    });
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(TaggedValue);
    auto* cells = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(rowBytes * m_height), false));
    // Nothing has moved yet, so without memory the grid keeps its old order.
    if (cells == nullptr) return;
    for (int32_t i = 0; i < m_height; ++i) {
        std::memcpy(static_cast<void*>(&cells[int64_t{i} * m_width]), Cell(0, rows[i]), rowBytes);
    }
    // The new block now owns the values, so the old one is freed without releasing its cells; a
    // release would drop values still in use.
    MemoryManager::Free(m_cells);
    m_cells = cells;
}

// Every cell, row by row.
void CDS_Grid::GatherGCRefs(GCValueVisitor visit, void* context) const {
    // Passes the address of each cell whatever its kind, leaving visit to tell references from
    // plain numbers. WalkRetiredValues comes through here for a grid that Ds_End has retired.
    for (int64_t i = 0, n = int64_t{m_width} * m_height; i < n; ++i) {
        visit(&m_cells[i], context);
    }
}
