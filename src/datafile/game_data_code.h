// The code chunks of the game data file: the CODE record table, the variable (VARI) and function (FUNC) references
// whose occurrence chains are patched with the resolved ids, and the opcode remap of older bytecode.
#pragma once

#include <cstdint>

class ChunkReader;
class GameDataSink;
struct GameData;

// First pass, CODE: reads and checks the record table into data.codeRecords.
void CODE_Read(ChunkReader& chunk, GameData& data);

// First pass, VARI: registers every variable and patches its occurrences with the id (format 15 on).
void VARI_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink);
// VARI before format 15: names resolved by name only.
void VARI_LoadOld(ChunkReader& chunk, GameData& data, GameDataSink& sink);

// Second pass, FUNC: resolves every function name and patches its occurrences with the id; keeps the code-locals
// bytes after the records (format 15 on).
void FUNC_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink);
// FUNC before format 15: the records fill the whole body.
void FUNC_LoadOld(ChunkReader& chunk, GameData& data, GameDataSink& sink);

// Second pass, CODE: steps over the instructions of every record, remapping the opcodes of formats before 15.
void Code_WalkBytecode(ChunkReader& chunk, GameData& data);

// Rewrites the opcodes of one record's bytecode to the current numbering. Answers false when the last instruction
// runs past length (the instructions before it are remapped).
bool Code_RemapOpcodes(uint8_t* code, uint32_t length);
