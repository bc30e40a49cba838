// Motion-planning grids: a rectangle of equal cells laid over the room, each free (0) or forbidden (-1), and the
// breadth-first search that writes a path through free cells into a path resource. Grids are kept in a table by
// index (the ids scripts hold); a destroyed grid leaves its slot at once, and the slot is reused by the next grid
// made. Every operation on an index that names no grid does nothing and answers its "missing" value.
#pragma once

#include <cstdint>

#include "core/resource_hold.h"

class CInstance;
class CMotionGrid;

constexpr int32_t MOTION_GRID_FREE = 0;
constexpr int32_t MOTION_GRID_FORBIDDEN = -1;

// A grid of h x v cells of cellWidth x cellHeight pixels with its top-left corner at (left, top), every cell free.
// Answers its index, or -1 when a cell size or a count is below 1 (every operation divides by the sizes).
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t h, int32_t v, int32_t cellWidth, int32_t cellHeight);
void MotionGrid_Destroy(int32_t index);
void MotionGrid_DestroyAll();
// Slots that hold a grid.
int32_t MotionGrid_Count();

// Cell coordinates; cells outside the grid are left.
void MotionGrid_AddCell(int32_t index, int32_t x, int32_t y);
void MotionGrid_ClearCell(int32_t index, int32_t x, int32_t y);
// -1 when the grid or the cell does not exist.
int32_t MotionGrid_GetCell(int32_t index, int32_t x, int32_t y);
// Room corners in either order; the cells they span, clamped to the grid.
void MotionGrid_AddRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_ClearRectangle(int32_t index, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_ClearAll(int32_t index);
// The grid of index as a caller keeps it across game code.
HeldResource<CMotionGrid> MotionGrid_Hold(int32_t index);
// Forbids the cells the instance's bounding box covers; a cell is tested against the instance's mask when the
// instance uses a precise sprite of its own or precise is asked for. False once the grid went, before or while game
// code run by the box's refresh or a cell's test: the grid, and whatever took its index, is left alone from there.
bool MotionGrid_AddInstance(const HeldResource<CMotionGrid>& grid, CInstance* instance, bool precise);

// Searches a path of free cells from the start point to the goal point and, when one exists, makes the path
// resource run from the start through the cell centres to the goal (straight, open, speed 100). False, with the
// path unchanged, when either point lies outside the grid or on a forbidden cell, or no path exists.
bool MotionGrid_Path(int32_t index, int32_t pathIndex, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool diagonal);
// Every cell as a filled rectangle: red when forbidden, green when free.
void MotionGrid_Draw(int32_t index);
// Copies the cells as reals into a data-structure grid of the same size; mismatches are reported.
void MotionGrid_ToDsGrid(int32_t index, int32_t dsGridIndex);
