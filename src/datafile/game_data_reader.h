// Reading the game data file: finding and loading it with options.ini and the debug-information file beside it,
// the first pass over its chunks at start-up (header, code records, strings, variables) and the second pass that
// hands every chunk to its loader.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "datafile/game_data.h"
#include "datafile/game_data_sink.h"

// A second-pass loader of a chunk that another subsystem reads.
using ChunkLoader = std::function<void(ChunkReader& chunk)>;

// Sets the loader of one of the chunks that other subsystems read: LANG, EXTN, SOND, AGRP, SPRT, BGND, PATH, SCPT,
// SHDR, FONT, TMLN, OBJT, ROOM, TXTR, TGIN, EMBI, AUDO and TPAG (whose body's place the reader also keeps). Until a
// loader is set, the chunk is passed over; an empty loader clears it. Answers false for any other tag.
bool GameData_SetChunkLoader(const char (&tag)[5], ChunkLoader loader);

// Finds and reads the game file (runner::GameFilePath) into data.image, reports options.ini to the sink and reads
// the debug-information file. When there is no game file, shows "Unable to find game!!: %s" with the path looked
// for (and that it is a folder, when it is one) and answers false: the caller then ends the pass with exit code 1.
bool RunnerLoadGame(GameData& data, GameDataSink& sink);

// Reads the debug-information file: its DBGI, SCPT and INST chunks are kept. A file whose size word does not match
// is passed over (success); a damaged one keeps nothing and answers false.
bool DebugInfo_Load(DebugInfo& info, std::vector<uint8_t> bytes);

// The first pass: the header (the built-in functions are registered there), the code records, the string table
// and the variable names. Answers false, having said why, when the file is damaged, its size word does not match
// or a variable cannot be resolved.
bool Code_Load(GameData& data, GameDataSink& sink);

// The second pass: prints "LoadGameData()\n" and runs LoadGameData_Chunks.
bool LoadGameData(GameData& data, GameDataSink& sink);

// Resets the resource tables and the options, then hands every chunk to its loader. Answers false when the image
// is missing or damaged, its size word does not match, a reference cannot be resolved, or (after every chunk was
// read) a chunk tag is unknown.
bool LoadGameData_Chunks(GameData& data, GameDataSink& sink);

// The header in the second pass: read again, marked loaded and handed to the sink.
void GEN8_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink);
