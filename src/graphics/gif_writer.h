// Animated GIFs recorded from surfaces: open a GIF of a size, add surfaces as frames (each on the fixed 256-colour
// palette, or with a palette of its own learnt by the NeuQuant quantiser), then write it to a file or hand it
// over as a buffer. Every frame loops for ever and carries its delay. giflib does the encoding; its output goes
// into a grow buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct GifFileType;

// The open GIFs by id (an empty entry is free); the list doubles when every entry is used.
inline std::vector<GifFileType*> OpenGifs;
// The first empty entry, growing the list (1 entry at first, then double) when there is none.
int32_t GifList_FindFreeSlot();

// The index of a colour (0xBBGGRR) in the fixed palette: 8 levels of red and green, 4 of blue.
int32_t Gif_FixedPaletteIndex(uint32_t colour);

// A new GIF's id (the first free one), or -1 when it cannot be made.
int32_t Gif_Open(int32_t width, int32_t height, std::optional<uint32_t> background);
// Adds the surface as a frame shown for delay hundredths of a second; frame pixel (column c, row r) is surface
// pixel (c + x, r + y). A quantise value of 0 uses the fixed palette, any other value the quantiser. 0 when the
// frame was added; -1 for an id that names no GIF, a surface that does not exist or a quantiser failure.
int32_t Gif_AddSurface(int32_t id, int32_t surface, int32_t delay, int32_t x, int32_t y, int32_t quantise);
// Encodes the GIF, saves its bytes to the file (with the save-area rules of buffer_save) and frees the id. 0, or -1
// for an id that names no GIF.
int32_t Gif_Save(int32_t id, const char* fileName);
// Encodes the GIF and frees the id; the buffer holding the bytes now belongs to the caller. Its handle, or -1.
int32_t Gif_SaveBuffer(int32_t id);
