// The grid built-ins and the grid entries of the compiled game code. ds_grid_get and ds_grid_set have a checked
// routine (messages for bad cells) and a release routine (silent), swapped in the built-in table by the release-mode
// switch.
#include <array>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_grid.h"
#include "ds/ds_text_format.h"

namespace {

// Turns script calls on grids into calls on CDS_Grid. Creation aside, a built-in resolves the
// handle in args[0] against dsGrids, reads the remaining arguments and leaves clipping, searching
// and arithmetic to the grid. Ds_Guard reports a missing handle and gives null, upon which the
// routine returns with nothing changed in any grid; the release accessors use a plain Find and
// stay silent. kGridBuiltins lists the routines by script name, and DsGrid_SelectAccessors can
// later replace two of them. The DsGrid_ functions at the end give compiled code the same access
// with plain integers instead of an argument array.
CDS_Grid* Guard(TaggedValue* args) { return Ds_Guard(dsGrids, QBGI32(args, 0)); }

// The grid must not be null, since its size is part of the message; the handle is there just to be
// printed. Reading (-1, 0) from a 2 x 2 grid with handle 0 prints "Grid 0, index out of bounds
// reading [-1,0] - size is [2,2]".
void ReportRead(int32_t handle, const CDS_Grid* grid, int32_t x, int32_t y) {
    releaseConsole.Output("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", handle, x, y,
                          grid->Width(), grid->Height());
}

// Serves the checked stores and DsGrid_SetFast. ds_grid_add does not come through here: its
// message, in the same words, is made inside CDS_Grid, so a change of wording has to be made in
// both places.
void ReportWrite(int32_t handle, const CDS_Grid* grid, int32_t x, int32_t y) {
    releaseConsole.Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", handle, x, y,
                          grid->Width(), grid->Height());
}

// The cell a checked write names, or null after the handle error or the writing message.
TaggedValue* CheckedWriteCell(TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    const int32_t x = QBGI32(args, 1);
    const int32_t y = QBGI32(args, 2);
    CDS_Grid* grid = Ds_Guard(dsGrids, h);
    if (grid == nullptr) return nullptr;
    // The order matters: the null test comes first because Contains and the message need a grid,
    // and the bounds test comes before Cell is asked for an address.
    if (!grid->Contains(x, y)) {
        ReportWrite(h, grid, x, y);
        return nullptr;
    }
    return grid->Cell(x, y);
}

// The handle is answered as a real, the number a script then passes as args[0] elsewhere. A
// negative size is no failure: a width of -3 gives a grid 0 cells wide that still has a handle.
void ds_grid_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, DsGrid_Create(QBGI32(args, 0), QBGI32(args, 1)));
}

void ds_grid_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    // The guard reports a missing handle and stops, so Ds_End is reached with a live grid. The
    // freed slot is open to reuse: with 0, 1 and 2 live, destroying 1 makes the next grid handle 1
    // again.
    if (Ds_Guard(dsGrids, h) != nullptr) Ds_End(dsGrids, h);
}

void ds_grid_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // args[0] is overwritten and args[1] is the source. A missing destination returns before the
    // source is looked up, so there is one report even if both are gone. Both handles may name the
    // same grid, which stays as it was.
    CDS_Grid* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_Grid* source = Ds_Guard(dsGrids, QBGI32(args, 1));
    if (source != nullptr) destination->CopyFrom(source);
}

void ds_grid_resize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) grid->Resize(QBGI32(args, 1), QBGI32(args, 2));
}

void ds_grid_width(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Set before the guard, so a missing grid answers 0 instead of leaving result as passed in. It
    // also gives result its kind, which is why assigning the real member alone is enough below. A
    // live grid can be 0 wide too, so 0 does not prove that the handle is missing.
    Value_InitReal(&result, 0.0);
    if (CDS_Grid* grid = Guard(args)) result.real = grid->Width();
}

void ds_grid_height(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 0.0);
    if (CDS_Grid* grid = Guard(args)) result.real = grid->Height();
}

void ds_grid_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) grid->Clear(&args[1]);
}

void ds_grid_set_checked(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // A null cell has already been reported by CheckedWriteCell, so nothing more is said here.
    if (TaggedValue* cell = CheckedWriteCell(args)) DsValue_Store(cell, &args[3]);
}

void ds_grid_set_release(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Grid* grid = dsGrids.Find(QBGI32(args, 0));
    const int32_t x = QBGI32(args, 1);
    const int32_t y = QBGI32(args, 2);
    // The null test must stay to the left of Contains, where && stops before a missing grid is
    // used. A bad cell is dropped just as quietly.
    if (grid != nullptr && grid->Contains(x, y)) DsValue_Store(grid->Cell(x, y), &args[3]);
}

void ds_grid_set_pre(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    TaggedValue* cell = CheckedWriteCell(args);
    if (cell == nullptr) return;
    // Stored first and then read back from the cell, so the answer is the value after the write:
    // setting a cell that holds 4 to 9 answers 9.
    DsValue_Store(cell, &args[3]);
    DsValue_Copy(&result, cell);
}

void ds_grid_set_post(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    TaggedValue* cell = CheckedWriteCell(args);
    if (cell == nullptr) return;
    // The old value has to be copied out before the store replaces it: a cell that holds 4 and is
    // set to "new" answers 4. With the two lines swapped this would behave as ds_grid_set_pre.
    DsValue_Copy(&result, cell);
    DsValue_Store(cell, &args[3]);
}

void ApplyCell(GridCellOp op, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    const int32_t x = QBGI32(args, 1);
    const int32_t y = QBGI32(args, 2);
    // There is no bounds test here because the grid makes its own; the handle goes along so that
    // its message can name the grid.
    if (CDS_Grid* grid = Ds_Guard(dsGrids, h)) grid->ApplyCell(op, h, x, y, &args[3]);
}

void ds_grid_add(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { ApplyCell(GRID_ADD, args); }

void ds_grid_multiply(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyCell(GRID_MULTIPLY, args);
}

void ApplyRegion(GridCellOp op, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        // The corners go through as the script gave them, in either order and possibly outside the
        // grid, which orders and clips them. Adding from (3, 4) to (1, 1) covers columns 1 to 3
        // and rows 1 to 4. The operand follows the corners, in args[5].
        grid->ApplyRegion(op, QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4), &args[5]);
    }
}

void ds_grid_set_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyRegion(GRID_SET, args);
}

void ds_grid_add_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyRegion(GRID_ADD, args);
}

void ds_grid_multiply_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyRegion(GRID_MULTIPLY, args);
}

void ApplyDisk(GridCellOp op, TaggedValue* args) {
    // Centre and radius are read as reals, so a disk may lie between cells or have a radius such
    // as 1.5. With three numbers instead of four corners, the operand moves to args[4].
    if (CDS_Grid* grid = Guard(args)) grid->ApplyDisk(op, QBGR(args, 1), QBGR(args, 2), QBGR(args, 3), &args[4]);
}

void ds_grid_set_disk(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { ApplyDisk(GRID_SET, args); }

void ds_grid_add_disk(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { ApplyDisk(GRID_ADD, args); }

void ds_grid_multiply_disk(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyDisk(GRID_MULTIPLY, args);
}

void ApplyGridRegion(GridCellOp op, TaggedValue* args) {
    CDS_Grid* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_Grid* source = Ds_Guard(dsGrids, QBGI32(args, 1));
    if (source == nullptr) return;
    // args[2] to args[5] are corners in the source; args[6] and args[7] are the destination cell
    // where the copied block's upper left corner lands, which may be negative. Source and
    // destination may be one grid: an overlapping copy still takes the values from before the
    // call, and CDS_Grid sees to that.
    destination->ApplyGridRegion(op, source, QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4), QBGI32(args, 5),
                                 QBGI32(args, 6), QBGI32(args, 7));
}

void ds_grid_set_grid_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyGridRegion(GRID_SET, args);
}

void ds_grid_add_grid_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyGridRegion(GRID_ADD, args);
}

void ds_grid_multiply_grid_region(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ApplyGridRegion(GRID_MULTIPLY, args);
}

void ds_grid_get_checked(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    const int32_t x = QBGI32(args, 1);
    const int32_t y = QBGI32(args, 2);
    CDS_Grid* grid = Ds_Guard(dsGrids, h);
    // After either failure result stays as the caller passed it, which a script sees as undefined.
    if (grid == nullptr) return;
    if (!grid->Contains(x, y)) {
        ReportRead(h, grid, x, y);
        return;
    }
    DsValue_Copy(&result, grid->Cell(x, y));
}

void ds_grid_get_release(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Gives the same answers as the checked routine but without messages, since Find does not
    // report.
    CDS_Grid* grid = dsGrids.Find(QBGI32(args, 0));
    const int32_t x = QBGI32(args, 1);
    const int32_t y = QBGI32(args, 2);
    if (grid != nullptr && grid->Contains(x, y)) DsValue_Copy(&result, grid->Cell(x, y));
}

void ds_grid_get_sum(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        // Done inside the guard, unlike in ds_grid_width: a missing grid leaves result untouched,
        // while a live grid answers a real.
        Value_InitReal(&result, 0.0);
        result.real = grid->GetSum(QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
    }
}

void ds_grid_get_max(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        // The grid fills result itself, as the greatest cell can be a text as well as a number. No
        // 0 is set beforehand, so a rectangle that misses the grid leaves result undefined rather
        // than showing a 0 that looks like a cell.
        grid->GetMax(&result, QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
    }
}

void ds_grid_get_min(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        grid->GetMin(&result, QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
    }
}

void ds_grid_get_mean(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        Value_InitReal(&result, 0.0);
        // Text cells count neither in the sum nor in the divisor: the cells "text" and 10 have the
        // mean 10, not 5. A rectangle outside the grid has the mean 0.
        result.real = grid->GetMean(QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
    }
}

void ds_grid_get_disk_sum(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        Value_InitReal(&result, 0.0);
        // A disk takes the cells whose distance from the centre is at most the radius. About (2,
        // 2) with radius 1 these are five cells; about (0.5, 0.5) with radius 0.5 there are none,
        // the nearest being about 0.71 away, and the sum is 0.
        result.real = grid->GetDiskSum(QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
    }
}

void ds_grid_get_disk_max(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) grid->GetDiskMax(&result, QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
}

void ds_grid_get_disk_min(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) grid->GetDiskMin(&result, QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
}

void ds_grid_get_disk_mean(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) {
        Value_InitReal(&result, 0.0);
        result.real = grid->GetDiskMean(QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
    }
}

// The value searches answer 1 or 0 (exists), or the found cell's x or y, else -1.
enum class Answer { Exists, X, Y };

// x and y are read only when found is true. The -1 cannot be taken for a cell, because columns and
// rows start at 0.
void Answer_Set(TaggedValue& result, Answer answer, bool found, int32_t x, int32_t y) {
    switch (answer) {
        case Answer::Exists: Value_InitReal(&result, found ? 1.0 : 0.0); break;
        case Answer::X: Value_InitReal(&result, found ? x : -1); break;
        case Answer::Y: Value_InitReal(&result, found ? y : -1); break;
    }
}

void FindInRect(TaggedValue& result, TaggedValue* args, Answer answer) {
    CDS_Grid* grid = Guard(args);
    if (grid == nullptr) return;
    // Both have a defined value even if the search finds nothing and leaves them alone.
    int32_t x = -1;
    int32_t y = -1;
    // The value sought is args[5], after the corners. Among several matches the leftmost column
    // wins: with 7 in (4, 0) and (1, 5) the answer is (1, 5). The x and y built-ins run the same
    // search, so their answers belong to one cell as long as the grid does not change between the
    // calls.
    const bool found =
        grid->FindValue(QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4), &args[5], &x, &y);
    Answer_Set(result, answer, found, x, y);
}

void FindInDisk(TaggedValue& result, TaggedValue* args, Answer answer) {
    CDS_Grid* grid = Guard(args);
    // A missing grid gives no answer at all: result stays as passed in, neither 0 nor -1.
    if (grid == nullptr) return;
    int32_t x = -1;
    int32_t y = -1;
    const bool found = grid->FindValueDisk(QBGR(args, 1), QBGR(args, 2), QBGR(args, 3), &args[4], &x, &y);
    Answer_Set(result, answer, found, x, y);
}

void ds_grid_value_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInRect(result, args, Answer::Exists);
}

void ds_grid_value_x(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInRect(result, args, Answer::X);
}

void ds_grid_value_y(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInRect(result, args, Answer::Y);
}

void ds_grid_value_disk_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInDisk(result, args, Answer::Exists);
}

void ds_grid_value_disk_x(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInDisk(result, args, Answer::X);
}

void ds_grid_value_disk_y(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    FindInDisk(result, args, Answer::Y);
}

void ds_grid_shuffle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Grid* grid = Guard(args)) grid->Shuffle();
}

void ds_grid_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Grid* grid = Guard(args);
    if (grid == nullptr) return;
    // Writing runs no toString of a struct held in a cell, so no game code can end the grid during
    // the walk, and the plain guard is enough here.
    DsText_Result(&result, grid->Write());
}

void ds_grid_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The hold must be taken before the text is read. QBGS can run a struct's toString, which may
    // destroy this grid and create another that gets the same handle; looking the handle up
    // afterwards would read the text into the new grid. Ds_GuardHeld instead treats the held grid
    // as missing, and the new one stays as made.
    const HeldResource<CDS_Grid> held = dsGrids.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    // The table declares two arguments, so args[2] is looked at only when argc says it was passed.
    // Without it, or with 0 or less, the text is not taken as legacy.
    const bool legacy = argc >= 3 && QBGI32(args, 2) > 0;
    if (CDS_Grid* grid = Ds_GuardHeld(dsGrids, held)) grid->Read(text, legacy);
}

void ds_grid_sort(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // args[1] is the column to sort by, and whole rows move together. A true args[2] sorts
    // upwards: 3, 1, 2 becomes 1, 2, 3. A column outside the grid changes nothing.
    if (CDS_Grid* grid = Guard(args)) grid->SortRows(QBGI32(args, 1), QBGB(args, 2) ? 1 : -1);
}

// An entry holds the script name, the routine and the argument count, which must match the highest
// args index the routine reads without checking argc: 8 for the grid regions, which read up to
// args[7]. ds_grid_set and ds_grid_get start out with their checked routines.
constexpr std::array kGridBuiltins = {
    DsBuiltin{"ds_grid_create", ds_grid_create, 2},
    DsBuiltin{"ds_grid_destroy", ds_grid_destroy, 1},
    DsBuiltin{"ds_grid_copy", ds_grid_copy, 2},
    DsBuiltin{"ds_grid_resize", ds_grid_resize, 3},
    DsBuiltin{"ds_grid_width", ds_grid_width, 1},
    DsBuiltin{"ds_grid_height", ds_grid_height, 1},
    DsBuiltin{"ds_grid_clear", ds_grid_clear, 2},
    DsBuiltin{"ds_grid_set", ds_grid_set_checked, 4},
    DsBuiltin{"ds_grid_set_pre", ds_grid_set_pre, 4},
    DsBuiltin{"ds_grid_set_post", ds_grid_set_post, 4},
    DsBuiltin{"ds_grid_add", ds_grid_add, 4},
    DsBuiltin{"ds_grid_multiply", ds_grid_multiply, 4},
    DsBuiltin{"ds_grid_set_region", ds_grid_set_region, 6},
    DsBuiltin{"ds_grid_add_region", ds_grid_add_region, 6},
    DsBuiltin{"ds_grid_multiply_region", ds_grid_multiply_region, 6},
    DsBuiltin{"ds_grid_set_disk", ds_grid_set_disk, 5},
    DsBuiltin{"ds_grid_add_disk", ds_grid_add_disk, 5},
    DsBuiltin{"ds_grid_multiply_disk", ds_grid_multiply_disk, 5},
    DsBuiltin{"ds_grid_set_grid_region", ds_grid_set_grid_region, 8},
    DsBuiltin{"ds_grid_add_grid_region", ds_grid_add_grid_region, 8},
    DsBuiltin{"ds_grid_multiply_grid_region", ds_grid_multiply_grid_region, 8},
    DsBuiltin{"ds_grid_get", ds_grid_get_checked, 3},
    DsBuiltin{"ds_grid_get_sum", ds_grid_get_sum, 5},
    DsBuiltin{"ds_grid_get_max", ds_grid_get_max, 5},
    DsBuiltin{"ds_grid_get_min", ds_grid_get_min, 5},
    DsBuiltin{"ds_grid_get_mean", ds_grid_get_mean, 5},
    DsBuiltin{"ds_grid_get_disk_sum", ds_grid_get_disk_sum, 4},
    DsBuiltin{"ds_grid_get_disk_max", ds_grid_get_disk_max, 4},
    DsBuiltin{"ds_grid_get_disk_min", ds_grid_get_disk_min, 4},
    DsBuiltin{"ds_grid_get_disk_mean", ds_grid_get_disk_mean, 4},
    DsBuiltin{"ds_grid_value_exists", ds_grid_value_exists, 6},
    DsBuiltin{"ds_grid_value_x", ds_grid_value_x, 6},
    DsBuiltin{"ds_grid_value_y", ds_grid_value_y, 6},
    DsBuiltin{"ds_grid_value_disk_exists", ds_grid_value_disk_exists, 5},
    DsBuiltin{"ds_grid_value_disk_x", ds_grid_value_disk_x, 5},
    DsBuiltin{"ds_grid_value_disk_y", ds_grid_value_disk_y, 5},
    DsBuiltin{"ds_grid_shuffle", ds_grid_shuffle, 1},
    DsBuiltin{"ds_grid_write", ds_grid_write, 1},
    DsBuiltin{"ds_grid_read", ds_grid_read, 2},
    DsBuiltin{"ds_grid_sort", ds_grid_sort, 3},
};

}  // namespace

// The span stays valid after the return because the array has static storage.
std::span<const DsBuiltin> DsGridBuiltins() { return kGridBuiltins; }

// Swaps two table entries and nothing else: ds_grid_set_pre and ds_grid_set_post keep their
// checks, and DsCheckedMode, which the fast accessors below go by, is not touched.
void DsGrid_SelectAccessors(bool checked) {
    Function_Replace("ds_grid_set", checked ? ds_grid_set_checked : ds_grid_set_release);
    Function_Replace("ds_grid_get", checked ? ds_grid_get_checked : ds_grid_get_release);
}

int32_t DsGrid_Create(int32_t width, int32_t height) { return dsGrids.Add(new CDS_Grid(width, height)); }

TaggedValue& DsGrid_GetFast(TaggedValue& result, int32_t grid, int32_t x, int32_t y) {
    CDS_Grid* target = dsGrids.Find(grid);
    // result may still hold an earlier value, so it is released before anything is copied in. This
    // also settles the failure case: a result that held 5 is undefined after a read outside the
    // grid, not still 5.
    DsValue_Release(&result);
    if (target != nullptr && target->Contains(x, y)) {
        DsValue_Copy(&result, target->Cell(x, y));
    } else if (DsCheckedMode) {
        // ReportRead prints the grid's size, so a missing grid needs a report of its own.
        if (target == nullptr) {
            Ds_ReportMissing();
        } else {
            ReportRead(grid, target, x, y);
        }
    }
    return result;
}

// A write that names no cell is dropped, with a message if DsCheckedMode is on. The flag is read
// at the failure, so valid writes do not pay for it.
void DsGrid_SetFast(int32_t grid, int32_t x, int32_t y, const TaggedValue& value) {
    CDS_Grid* target = dsGrids.Find(grid);
    if (target != nullptr && target->Contains(x, y)) {
        DsValue_Store(target->Cell(x, y), &value);
    } else if (DsCheckedMode) {
        if (target == nullptr) {
            Ds_ReportMissing();
        } else {
            ReportWrite(grid, target, x, y);
        }
    }
}
