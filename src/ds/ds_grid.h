// CDS_Grid: the script grid, width x height cells; cell (x, y) is cells[x + y * width]. Rectangles are inclusive,
// given by two corners in either order and clipped to the grid; disks take the cells whose integer coordinates lie
// within the radius of a real centre. Walks go column by column (x outer, y inner).
#pragma once

#include <cstdint>

#include "core/handle_table.h"
#include "core/tagged_value.h"

enum GridCellOp : int32_t { GRID_SET = 1, GRID_ADD = 2, GRID_MULTIPLY = 3 };

// set: a copy of the value; add: joins two strings, a string and a number sets, numbers add as reals; multiply:
// numbers multiply as reals, a string on either side changes nothing.
void GridCell_Apply(GridCellOp op, TaggedValue* cell, const TaggedValue* value);

class CDS_Grid {
public:
    // The most cells one block of the memory manager can hold.
    static constexpr int64_t kMaxCells = 0xFFFFFF00 / sizeof(TaggedValue);

    CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;
    ~CDS_Grid() { SetSize(0, 0); }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Contains(int32_t x, int32_t y) const {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(m_width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(m_height);
    }
    TaggedValue* Cell(int32_t x, int32_t y) const { return &m_cells[x + static_cast<int64_t>(y) * m_width]; }

    // Every old cell released; w x h new cells of the real 0 (none when either is 0; a negative size counts as 0).
    void SetSize(int32_t w, int32_t h);
    // Keeps the cells that lie within both the old and the new size.
    void Resize(int32_t w, int32_t h);
    void CopyFrom(const CDS_Grid* src);
    void Clear(const TaggedValue* value);

    // handle names the grid in the out-of-bounds message.
    void ApplyCell(GridCellOp op, int32_t handle, int32_t x, int32_t y, const TaggedValue* value);
    void ApplyRegion(GridCellOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TaggedValue* value);
    void ApplyDisk(GridCellOp op, double cx, double cy, double r, const TaggedValue* value);
    // Applies each source cell of the rectangle to the destination at (xpos, ypos); src may be this grid.
    void ApplyGridRegion(GridCellOp op, const CDS_Grid* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t xpos, int32_t ypos);

    // result (held storage) becomes a copy of the largest or smallest cell; untouched when there is none.
    void GetMax(TaggedValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMin(TaggedValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetDiskMax(TaggedValue* result, double cx, double cy, double r) const;
    void GetDiskMin(TaggedValue* result, double cx, double cy, double r) const;
    double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetDiskSum(double cx, double cy, double r) const;
    double GetDiskMean(double cx, double cy, double r) const;

    // The first equal cell of the walk: true with its position, else false.
    bool FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TaggedValue* value, int32_t* x,
                   int32_t* y) const;
    bool FindValueDisk(double cx, double cy, double r, const TaggedValue* value, int32_t* x, int32_t* y) const;

    void Shuffle();
    // Permutes the rows by the values of one column (direction 1 ascending, -1 descending).
    void SortRows(int32_t column, int32_t direction);
    void GatherGCRefs(GCValueVisitor visit, void* context) const;

    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    TaggedValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

inline HandleTable<CDS_Grid> dsGrids;

// Releases cell (x, y) and stores a copy of the value; the caller has checked the bounds.
inline void Grid_SetCell(CDS_Grid* grid, int32_t x, int32_t y, const TaggedValue* value) {
    GridCell_Apply(GRID_SET, grid->Cell(x, y), value);
}
