#include "motion/motion_grid.h"

#include <algorithm>
#include <vector>

#include "collision/bounding_box.h"
#include "collision/instance_collision.h"
#include "core/debug_builtins.h"
#include "core/handle_table.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/tagged_value.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_grid.h"
#include "graphics/draw_primitives.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "sprites/sprite_table.h"

namespace {

constexpr float kPointSpeed = 100.0f;
// A grid holds four bytes a cell and its path search more: cell counts past this many are refused.
constexpr int64_t kMostCells = int64_t{1} << 24;
constexpr uint32_t kForbiddenColour = 0x0000FF;
constexpr uint32_t kFreeColour = 0x008000;

// The search queue of every grid: a ring of cell indices whose capacity is a power of two, doubled when a push
// would fill it and never shrunk, so that searches stop allocating once it is large enough.
class CellQueue {
public:
    void Clear() { m_head = m_tail = 0; }
    bool Empty() const { return m_head == m_tail; }
    void Push(int32_t cell) {
        if (m_storage.empty() || ((m_tail + 1) & Mask()) == m_head) Grow();
        m_storage[m_tail] = cell;
        m_tail = (m_tail + 1) & Mask();
    }
    int32_t Pop() {
        const int32_t cell = m_storage[m_head];
        m_head = (m_head + 1) & Mask();
        return cell;
    }

private:
    size_t Mask() const { return m_storage.size() - 1; }
    void Grow() {
        std::vector<int32_t> grown(m_storage.empty() ? 4096 : m_storage.size() * 2);
        size_t count = 0;
        while (!Empty()) grown[count++] = Pop();
        m_storage.swap(grown);
        m_head = 0;
        m_tail = count;
    }

    std::vector<int32_t> m_storage;
    size_t m_head = 0, m_tail = 0;
};

CellQueue searchQueue;

// A room coordinate worked out in 64 bits, as drawing and the collision tests take it.
float Room(int64_t coordinate) { return static_cast<float>(coordinate); }

}  // namespace

class CMotionGrid {
public:
    CMotionGrid(int32_t left, int32_t top, int32_t h, int32_t v, int32_t cellWidth, int32_t cellHeight)
        : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_h(h), m_v(v),
          m_cells(static_cast<size_t>(h) * static_cast<size_t>(v), MOTION_GRID_FREE) {}

    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < m_h && y >= 0 && y < m_v; }
    int32_t& Cell(int32_t x, int32_t y) { return m_cells[static_cast<size_t>(y) + static_cast<size_t>(x) * m_v]; }

    void SetCell(int32_t x, int32_t y, int32_t value) {
        if (Contains(x, y)) Cell(x, y) = value;
    }
    int32_t GetCell(int32_t x, int32_t y) { return Contains(x, y) ? Cell(x, y) : MOTION_GRID_FORBIDDEN; }
    void ClearAll() { std::fill(m_cells.begin(), m_cells.end(), MOTION_GRID_FREE); }

    // The columns or rows a span of room coordinates covers, clamped to the grid: first above last when it misses
    // the grid.
    struct CellSpan {
        int32_t first, last;
    };
    CellSpan Columns(int32_t from, int32_t to) const { return Clamped(Column(from), Column(to), m_h); }
    CellSpan Rows(int32_t from, int32_t to) const { return Clamped(Row(from), Row(to), m_v); }

    // A cell's rectangle in room coordinates, its far sides on its last pixels.
    struct CellRect {
        float left, top, right, bottom;
    };
    CellRect CellRectangle(int32_t x, int32_t y) const {
        return {Room(CornerX(x)), Room(CornerY(y)), Room(CornerX(x + 1) - 1), Room(CornerY(y + 1) - 1)};
    }

    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
        const CellSpan columns = Columns(std::min(x1, x2), std::max(x1, x2));
        const CellSpan rows = Rows(std::min(y1, y2), std::max(y1, y2));
        for (int32_t x = columns.first; x <= columns.last; ++x) {
            for (int32_t y = rows.first; y <= rows.last; ++y) Cell(x, y) = value;
        }
    }

    bool FindPath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool diagonal) {
        if (!Inside(xs, ys) || !Inside(xg, yg)) return false;
        // Both points lie inside, so their cells are the grid's.
        const auto sx = static_cast<int32_t>(Column(xs)), sy = static_cast<int32_t>(Row(ys));
        const auto gx = static_cast<int32_t>(Column(xg)), gy = static_cast<int32_t>(Row(yg));
        if (Cell(sx, sy) == MOTION_GRID_FORBIDDEN || Cell(gx, gy) == MOTION_GRID_FORBIDDEN) return false;
        const bool found = Search(sx, sy, gx, gy, diagonal);
        if (found) BuildPath(path, xs, ys, xg, yg, sx, sy, gx, gy, diagonal);
        for (int32_t& cell : m_cells) cell = std::min(cell, MOTION_GRID_FREE);
        return found;
    }

    void Draw() {
        for (int32_t x = 0; x < m_h; ++x) {
            for (int32_t y = 0; y < m_v; ++y) {
                const uint32_t colour = Cell(x, y) < 0 ? kForbiddenColour : kFreeColour;
                GR_Draw_RectangleColour(Room(CornerX(x)), Room(CornerY(y)), Room(CornerX(x + 1)),
                                        Room(CornerY(y + 1)), colour, colour, colour, colour, false);
            }
        }
    }

    void ToDsGrid(CDS_Grid* grid) {
        if (grid->Width() != m_h || grid->Height() != m_v) {
            Error_Report("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
            return;
        }
        for (int32_t y = 0; y < m_v; ++y) {
            for (int32_t x = 0; x < m_h; ++x) {
                TaggedValue value;
                Value_InitReal(&value, Cell(x, y));
                GridCell_Apply(GRID_SET, grid->Cell(x, y), &value);
            }
        }
    }

private:
    // Room coordinates and cell counts reach the ends of 32 bits, so everything between them is worked out in 64.
    int64_t Column(int32_t x) const { return (int64_t{x} - m_left) / m_cellWidth; }
    int64_t Row(int32_t y) const { return (int64_t{y} - m_top) / m_cellHeight; }
    static CellSpan Clamped(int64_t first, int64_t last, int32_t count) {
        return {static_cast<int32_t>(std::clamp<int64_t>(first, 0, count)),
                static_cast<int32_t>(std::clamp<int64_t>(last, -1, count - 1))};
    }
    // The room position of a cell's top-left corner (column or row h or v: the grid's far edge).
    int64_t CornerX(int32_t column) const { return m_left + int64_t{column} * m_cellWidth; }
    int64_t CornerY(int32_t row) const { return m_top + int64_t{row} * m_cellHeight; }
    bool Inside(int32_t x, int32_t y) const {
        return x >= m_left && x < m_left + int64_t{m_h} * m_cellWidth && y >= m_top &&
               y < m_top + int64_t{m_v} * m_cellHeight;
    }
    bool Open(int32_t x, int32_t y) { return Contains(x, y) && Cell(x, y) == MOTION_GRID_FREE; }

    // Labels the reached cells with their distance from the start (1) until the goal's cell is popped.
    bool Search(int32_t sx, int32_t sy, int32_t gx, int32_t gy, bool diagonal) {
        searchQueue.Clear();
        Cell(sx, sy) = 1;
        searchQueue.Push(sy + sx * m_v);
        while (!searchQueue.Empty()) {
            const int32_t index = searchQueue.Pop();
            const int32_t x = index / m_v, y = index % m_v;
            if (x == gx && y == gy) return true;
            const int32_t next = m_cells[index] + 1;
            // Every neighbour is looked at before any is labelled, so a diagonal needs both side cells open now.
            const bool l = Open(x - 1, y), r = Open(x + 1, y), u = Open(x, y - 1), d = Open(x, y + 1);
            const bool dl = Open(x - 1, y + 1), ul = Open(x - 1, y - 1), dr = Open(x + 1, y + 1),
                       ur = Open(x + 1, y - 1);
            auto label = [&](bool open, int32_t cx, int32_t cy) {
                if (!open) return;
                Cell(cx, cy) = next;
                searchQueue.Push(cy + cx * m_v);
            };
            label(l, x - 1, y);
            label(r, x + 1, y);
            label(u, x, y - 1);
            label(d, x, y + 1);
            if (diagonal) {
                label(dl && d && l, x - 1, y + 1);
                label(ul && u && l, x - 1, y - 1);
                label(dr && d && r, x + 1, y + 1);
                label(ur && u && r, x + 1, y - 1);
            }
        }
        return false;
    }

    // Walks the labels back from the goal's cell to the start's, then turns the points round.
    void BuildPath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, int32_t sx, int32_t sy, int32_t gx,
                   int32_t gy, bool diagonal) {
        static constexpr int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        const int32_t stepCount = diagonal ? 8 : 4;
        std::vector<PathPoint> points{{static_cast<float>(xg), static_cast<float>(yg), kPointSpeed}};
        int32_t x = gx, y = gy;
        while (x != sx || y != sy) {
            const int32_t wanted = Cell(x, y) - 1;
            int32_t k = 0;
            while (k < stepCount && !(Contains(x + kSteps[k][0], y + kSteps[k][1]) &&
                                      Cell(x + kSteps[k][0], y + kSteps[k][1]) == wanted)) {
                ++k;
            }
            if (k == stepCount) break;  // labels always lead back to the start; never loop on a broken chain
            x += kSteps[k][0];
            y += kSteps[k][1];
            if (x != sx || y != sy) {
                points.push_back(
                    {Room(CornerX(x) + m_cellWidth / 2), Room(CornerY(y) + m_cellHeight / 2), kPointSpeed});
            }
        }
        points.push_back({static_cast<float>(xs), static_cast<float>(ys), kPointSpeed});
        std::reverse(points.begin(), points.end());
        path->Load(0, false, path->GetPrecision(), std::move(points));
    }

    int32_t m_left, m_top, m_cellWidth, m_cellHeight, m_h, m_v;
    std::vector<int32_t> m_cells;
};

namespace {

HandleTable<CMotionGrid> grids;

// The memory report of debug_event counts the live grids.
[[maybe_unused]] const bool counterRegistered = [] {
    Debug_SetResourceCounter(CountedResource::MpGrids, MotionGrid_Count);
    return true;
}();

CMotionGrid* Grid(int32_t index) { return grids.Find(index); }

}  // namespace

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t h, int32_t v, int32_t cellWidth, int32_t cellHeight) {
    if (cellWidth < 1 || cellHeight < 1 || h < 1 || v < 1) {
        Error_Report("mp_grid_create: the cell size and the cell counts must be 1 or more.", false);
        return -1;
    }
    if (static_cast<int64_t>(h) * v > kMostCells) {
        Error_Report("mp_grid_create: a grid may have at most 16777216 cells.", false);
        return -1;
    }
    return grids.Add(new CMotionGrid(left, top, h, v, cellWidth, cellHeight));
}

void MotionGrid_Destroy(int32_t index) { grids.Remove(index); }

void MotionGrid_DestroyAll() { grids.RemoveAll(); }

int32_t MotionGrid_Count() { return grids.CountLive(); }

void MotionGrid_AddCell(int32_t index, int32_t x, int32_t y) {
    if (CMotionGrid* grid = Grid(index)) grid->SetCell(x, y, MOTION_GRID_FORBIDDEN);
}

void MotionGrid_ClearCell(int32_t index, int32_t x, int32_t y) {
    if (CMotionGrid* grid = Grid(index)) grid->SetCell(x, y, MOTION_GRID_FREE);
}

int32_t MotionGrid_GetCell(int32_t index, int32_t x, int32_t y) {
    CMotionGrid* grid = Grid(index);
    return grid != nullptr ? grid->GetCell(x, y) : MOTION_GRID_FORBIDDEN;
}

void MotionGrid_AddRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CMotionGrid* grid = Grid(index)) grid->SetRectangle(x1, y1, x2, y2, MOTION_GRID_FORBIDDEN);
}

void MotionGrid_ClearRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CMotionGrid* grid = Grid(index)) grid->SetRectangle(x1, y1, x2, y2, MOTION_GRID_FREE);
}

void MotionGrid_ClearAll(int32_t index) {
    if (CMotionGrid* grid = Grid(index)) grid->ClearAll();
}

HeldResource<CMotionGrid> MotionGrid_Hold(int32_t index) { return grids.Hold(index); }

// The box's refresh and each cell's test may pose a skeleton, whose events may destroy the grid and make another
// under its index: the held grid is asked for after each, and the filling stops once it went.
bool MotionGrid_AddInstance(const HeldResource<CMotionGrid>& held, CInstance* instance, bool precise) {
    if (grids.Live(held) == nullptr) return false;
    CInstance_FreshBox(instance);
    CMotionGrid* grid = grids.Live(held);
    if (grid == nullptr) return false;
    const CSprite* sprite = Sprite_Get(instance->spriteIndex);
    const bool test = precise || (instance->maskIndex < 0 && sprite != nullptr &&
                                  Sprite_CollisionKind(sprite) == MASK_KIND_PRECISE);
    const CMotionGrid::CellSpan columns = grid->Columns(instance->bboxLeft, instance->bboxRight);
    const CMotionGrid::CellSpan rows = grid->Rows(instance->bboxTop, instance->bboxBottom);
    for (int32_t x = columns.first; x <= columns.last; ++x) {
        for (int32_t y = rows.first; y <= rows.last; ++y) {
            if (!test) {
                grid->Cell(x, y) = MOTION_GRID_FORBIDDEN;
                continue;
            }
            if (grid->GetCell(x, y) == MOTION_GRID_FORBIDDEN) continue;
            const CMotionGrid::CellRect cell = grid->CellRectangle(x, y);
            const bool meets = CInstance_CollideRectangle(instance, cell.left, cell.top, cell.right, cell.bottom, true);
            if (grids.Live(held) == nullptr) return false;
            if (meets) grid->Cell(x, y) = MOTION_GRID_FORBIDDEN;
        }
    }
    return true;
}

bool MotionGrid_Path(int32_t index, int32_t pathIndex, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool diagonal) {
    CMotionGrid* grid = Grid(index);
    CPath* path = Path_Get(pathIndex);
    return grid != nullptr && path != nullptr && grid->FindPath(path, xstart, ystart, xgoal, ygoal, diagonal);
}

void MotionGrid_Draw(int32_t index) {
    if (CMotionGrid* grid = Grid(index)) grid->Draw();
}

void MotionGrid_ToDsGrid(int32_t index, int32_t dsGridIndex) {
    int32_t length = 0;
    CDS_Grid** table = DsGrids_GetTable(&length);
    CDS_Grid* destination = dsGridIndex >= 0 && dsGridIndex < length ? table[dsGridIndex] : nullptr;
    CMotionGrid* grid = Grid(index);
    if (grid == nullptr || destination == nullptr) {
        Error_Report("Invalid source or destination grid", false);
        return;
    }
    grid->ToDsGrid(destination);
}
