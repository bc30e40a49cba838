// The sprite table: every sprite by index, the data file's SPRT sprites first, with a name map beside it. An empty
// slot holds no sprite and no name; the table never shrinks, so no add reuses the index of a deleted sprite (an
// assign or replace into it fills it). A sprite that leaves its slot (deleted, or loaded or copied over, which puts a
// new record there) is retired (core/resource_hold.h): a built-in that took it reads it until the call ends.
#pragma once

#include <cstdint>

#include "core/resource_hold.h"

class ChunkReader;
class CSprite;

// Reads the SPRT chunk into the table: a count and one record offset per slot (0 leaves the slot empty). False,
// with the chunk reported damaged, when the count or a record does not fit the file.
bool SPRT_Load(ChunkReader& chunk, bool version2);
// Sets the SPRT loader of the game data reader; it reads version-2 records when the loaded header says so.
void Sprite_InstallChunkLoader();

// Deletes every sprite and name and empties the table (a new game data load).
void Sprite_ResetTable();
// The sprite, or none for an index out of range or an empty slot.
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
// The sprite of index as a built-in keeps it across game code it runs (a text argument's toString), and that same
// sprite while index still names it: null once it left its slot, even when another took the slot.
HeldResource<CSprite> Sprite_Hold(int32_t index);
CSprite* Sprite_Live(const HeldResource<CSprite>& held);
// The index of the sprite of that name, -1 when none.
int32_t Sprite_FindByName(const char* name);
// The name, or "<undefined>" when the sprite does not exist.
const char* Sprite_GetName(int32_t index);
// Slots, empty ones included.
int32_t Sprite_Count();
// Slots that hold a sprite.
int32_t Sprite_CountLoaded();
// False for a bad index or an empty slot; else the sprite and its name go and the slot stays empty.
bool Sprite_Delete(int32_t index);
// At shut-down: every sprite and name, and the table.
void Sprite_FreeAll();

// Appends an empty sprite named "__newsprite<index>" (entered in the name map) and answers its index.
int32_t Sprite_Create();
// A new sprite from an image file (save area first, else the game folder) cut into frames, or from an http:// or
// https:// URL: then the new index is answered at once and the sprite stays empty until the download is decoded.
// -1, with no slot added, when there is no name or the file is missing or not an image.
int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xOrigin, int32_t yOrigin);
// A new sprite from an image file whose own alpha is kept; -1 when the file is missing or not an image. Preload has
// no effect (textures are made when the frames are).
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin);
// The slot's sprite (an empty slot gets one) loaded again from a file; a URL starts the download that fills it later
// and answers false. False for an index outside the table or a file found nowhere.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin);
// A new sprite with a copy of the sprite's frames (a data-file sprite's pixels are read back from its pages);
// -1 for a missing sprite.
int32_t Sprite_Duplicate(int32_t index);

// The destination slot (in range; an empty one gets a new sprite) takes a copy of the source sprite; false for a
// missing source or a destination out of range.
bool Sprite_Assign(int32_t destination, int32_t source);

// The sprite facts that the instance variables read, by sprite index; 0 when the sprite does not exist.
int32_t Sprite_GetWidth(int32_t index);
int32_t Sprite_GetHeight(int32_t index);
int32_t Sprite_GetXOffset(int32_t index);
int32_t Sprite_GetYOffset(int32_t index);
int32_t Sprite_GetFrameCount(int32_t index);
