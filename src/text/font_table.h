// The font table: every font by index, the data file's FONT fonts first, fonts added at run time after them. An
// emptied slot stays empty: appending never reuses one. A font that leaves its slot (deleted, replaced, or with the
// table) is retired (core/resource_hold.h): a call that holds it keeps its record until the call ends.
#pragma once

#include <cstdint>
#include <string>

class ChunkReader;
class CFontZK;

// Reads the FONT chunk: a count and one record offset per slot (0 leaves the slot empty). False, with the chunk
// reported damaged, when the count or a record does not fit the file. withAscender: records of bytecode 17 on.
bool FONT_Load(ChunkReader& chunk, bool withAscender);
// Sets the FONT loader of the game data reader.
void Font_InstallChunkLoader();

// Deletes every font and name (and makes the FreeType library handle when there is none).
void Font_ResetTable();
// Gives back every font's texture slot, then resets the table; at shut-down.
void Font_ReleaseTextures();

CFontZK* Font_Get(int32_t index);
bool Font_Exists(int32_t index);
int32_t Font_FindByName(const char* name);
// The name, "<undefined>" when the font does not exist.
const char* Font_GetName(int32_t index);
// Slots, empty ones included.
int32_t Font_Count();
// Slots that hold a font (the resource report's count).
int32_t Font_CountLoaded();

// Appends a font and answers its index; it is named "__newfont" and the index.
int32_t Font_AddFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddFromSpriteChars(int32_t sprite, const char* characters, bool proportional, int32_t separation);
// The slot's font becomes one made from the sprite; its name is kept. False for an index outside the table.
bool Font_ReplaceWithSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceWithSpriteChars(int32_t index, int32_t sprite, const char* characters, bool proportional,
                                 int32_t separation);
// False when the font does not exist; else the font and its name go and the slot stays empty.
bool Font_Delete(int32_t index);

// The characters of a UTF-8 text (each truncated to 16 bits when the font is made).
std::u32string Font_DecodeCharacters(const char* text);
