// The globals that describe the level being loaded or played, shared by the level set-up, the chunk selection and
// capture, the board, the exit port, the clean-up and the in-game displays. Levels are 0 to MaxLevels - 1 inside the
// game (CfgLevel) and 1 to MaxLevels on screen. A board is LevelMaxSections sections wide, each filled from one chunk
// room whose name starts with LevelBiomPrefix. Special values: 999999999 marks a global or table entry not set (the
// chunk list before its rooms are chosen, LevelChunkCount while no level is loading), -4 no instance, structure or
// colour (PlayerInst without an animal), -1 a section for which no chunk room was found.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GetGameLevel(): CfgLevel held to 0 to MaxLevels - 1.
TaggedValue& kzl_Script_GetGameLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// LevelToStr(): the level as the player counts it, "1" to MaxLevels as a string.
TaggedValue& kzl_Script_LevelToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// GetLevelDifficultyPerc(), GetSectionDifficultyPerc(): placeholders that answer 0.
TaggedValue& kzl_Script_GetLevelDifficultyPerc(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_GetSectionDifficultyPerc(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
