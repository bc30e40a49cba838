// CSV files into grids.
#pragma once

#include <cstdint>

// Reads the file by the two-place lookup and makes a grid of it: one row per non-empty line (CR, LF and CR LF end
// lines), as many columns as the first line has fields, every field a string cell. Fields are separated by commas
// outside double-quoted fields; the quotes around a quoted field are not kept, and a doubled quote inside one
// stands for one quote. Fields beyond the first line's count are dropped. The grid's handle, or -1 when the file
// is in neither place or holds no line.
int32_t Csv_LoadToGrid(const char* name);
