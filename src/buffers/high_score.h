// The table of the ten best scores with their names, best first, kept in "hiscore.dat" in the save area: read at
// start-up, written back at shut-down when an entry was added.
//
// File layout (little-endian): "HISC", the file's total length (uint32), then ten entries of name length n
// (uint32), n name bytes, 0xF0 bytes up to the next multiple of 4, score (int32). An entry without a name is two
// zero words.
#pragma once

#include <cstdint>

constexpr int32_t kHighScoreCount = 10;

// Every entry gets the default name (an empty name when there is none) and the score 0. Neither marks the table
// changed.
void HighScore_Reset();
void HighScore_Clear();
// Inserts before the first entry with a lower score (equal scores stay ahead of the newcomer); the last entry falls
// off. A score not above any entry's changes nothing.
void HighScore_Add(const char* name, int32_t score);
// The name (null when the entry has none) and score of the entry at a 1-based index; null and 0 outside 1 to 10.
const char* HighScore_Name(int32_t index);
int32_t HighScore_Value(int32_t index);
// The 0-based index of the most recent insertion (draw_highscore marks it).
int32_t HighScore_LastInsertion();
// highscore_set_strings: the name that cleared entries get (null: none); "<nobody>" at start.
void HighScore_SetDefaultName(const char* text);

// The texts of the table's display: its caption, the hint how to close it, and its font's name. This platform
// shows no table, so they keep their start values.
struct HighScoreTexts {
    const char* caption;
    const char* escapeHint;
    const char* fontName;
};
const HighScoreTexts& HighScore_Texts();

// "hiscore.dat" resolved for writing in the save area, then loaded; at shut-down saved when changed.
void HighScore_LoadFile();
void HighScore_SaveIfChanged();
// Reads the file at path from the save area. A missing file, a wrong magic or a stored length beyond the file
// leaves the table alone; reading stops at the first entry whose name is longer than 256 bytes or that runs past
// the end of the data. The table is left unchanged-marked in every case.
void HighScore_Load(const char* path);
// Writes the whole table (the folder made first); nothing happens when the file cannot be opened.
void HighScore_Save(const char* path);

// Display functions this platform does not offer: highscore_show does nothing; show_image, show_video and
// show_text (and their splash_ forms) show nothing and answer true.
void HighScore_Show();
bool ShowImage_Stub();
bool ShowVideo_Stub();
bool ShowText_Stub();
