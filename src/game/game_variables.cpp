#include "game/game_variables.h"

#include <array>
#include <vector>

#include "core/variable_names.h"

namespace builtin_var {

VariableRecord current_time{"current_time", -1};
VariableRecord alarm{"alarm", -1};
VariableRecord current_hour{"current_hour", -1};
VariableRecord current_minute{"current_minute", -1};
VariableRecord current_second{"current_second", -1};
VariableRecord current_day{"current_day", -1};
VariableRecord current_month{"current_month", -1};
VariableRecord current_year{"current_year", -1};
VariableRecord os_type{"os_type", -1};
VariableRecord os_device{"os_device", -1};
VariableRecord os_version{"os_version", -1};
VariableRecord game_id{"game_id", -1};
VariableRecord working_directory{"working_directory", -1};
VariableRecord x{"x", -1};
VariableRecord y{"y", -1};
VariableRecord bbox_left{"bbox_left", -1};
VariableRecord bbox_top{"bbox_top", -1};
VariableRecord bbox_right{"bbox_right", -1};
VariableRecord bbox_bottom{"bbox_bottom", -1};
VariableRecord room_width{"room_width", -1};
VariableRecord room_height{"room_height", -1};
VariableRecord hspeed{"hspeed", -1};
VariableRecord vspeed{"vspeed", -1};
VariableRecord speed{"speed", -1};
VariableRecord image_index{"image_index", -1};
VariableRecord image_number{"image_number", -1};
VariableRecord room_speed{"room_speed", -1};
VariableRecord object_index{"object_index", -1};
VariableRecord id{"id", -1};
VariableRecord sprite_index{"sprite_index", -1};
VariableRecord image_xscale{"image_xscale", -1};
VariableRecord image_yscale{"image_yscale", -1};
VariableRecord image_angle{"image_angle", -1};
VariableRecord image_blend{"image_blend", -1};
VariableRecord image_alpha{"image_alpha", -1};
VariableRecord depth{"depth", -1};
VariableRecord webgl_enabled{"webgl_enabled", -1};
VariableRecord visible{"visible", -1};
VariableRecord image_speed{"image_speed", -1};
VariableRecord direction{"direction", -1};
VariableRecord sprite_height{"sprite_height", -1};
VariableRecord xstart{"xstart", -1};
VariableRecord ystart{"ystart", -1};
VariableRecord room{"room", -1};
VariableRecord fps_real{"fps_real", -1};
VariableRecord sprite_xoffset{"sprite_xoffset", -1};
VariableRecord sprite_yoffset{"sprite_yoffset", -1};
VariableRecord mouse_x{"mouse_x", -1};
VariableRecord mouse_y{"mouse_y", -1};
VariableRecord xprevious{"xprevious", -1};
VariableRecord yprevious{"yprevious", -1};
VariableRecord async_load{"async_load", -1};
VariableRecord sprite_width{"sprite_width", -1};

}  // namespace builtin_var

namespace {

constexpr std::array<const char*, var::kSlotCount> kSlotNames = {
    "MsgLog", "LogOnFile", "RoomHeartBeat", "CfgStatStartTime", "CfgLogFile", "HeartBeat", "_Tag", "tempList",
    "i",      "my_csv",    "NODE_SIZE",     "current",          "next",       "priority",  "COST", "new_cost",
    "X",      "Y",
    "__objectNames", "__objectDepths", "__objectID2Depth", "__d3d", "__d3dDepth", "__d3dCamera", "__d3dPrimKind",
    "__d3dPrimTex", "__d3dPrimBuffer", "__d3dPrimVF", "__d3dDeprecatedMessage",
    "StageLeft", "StageTop", "StageRight", "StageBottom", "RoomLeft", "RoomTop", "RoomRight",
    "_safe_save_html5mode", "_safe_ini", "_safe_ini_sep",
    "_ImageAnimated", "_ImageSpeed", "_ImageRestStart", "_ImageRestEnd", "_ImageMoveStart", "_ImageMoveEnd",
    "_ImageUpStart", "_ImageUpEnd", "_ImageDnStart", "_ImageDnEnd", "_ImageSleepStart", "_ImageSleepEnd",
    "_ImageAttackStart", "_ImageAttackEnd", "_ImageIndexStart", "_ImageIndexEnd", "_ImageXFlip", "_ImageShiftDir",
    "_ImageShiftCount", "_Dir", "_UState", "_PState", "_InactiveAnim", "_InactiveCount", "_InactiveCountStart",
    "_CollisionInst", "_AggressivePerc", "_Cat",
    "PlayerInst", "CfgMode", "Diagn", "PreseteSpec", "SPEED_ZERO", "SPEED_MOLASS", "SPEED_SLUG", "SPEED_SLOW",
    "SPEED_WALK", "SPEED_RUN", "SPEED_FAST", "AIDiversity", "BlockGrid", "_Vision", "_VitalHealth", "_VitalFood",
    "_VitalHydration", "_XSpeed", "_YSpeed", "_HPAttack", "_HPDefense", "_HPXpFactor", "_SpecList",
    "_PlayerPowerupCountArr", "_SignalNPCAtNest", "_Fam", "_STargetX", "_STargetY",
    "_SignalSnapped", "Debug", "_BhvArr", "_BhvPos", "_BhvState", "_BhvCountMax", "_BhvCount", "_SynchCount",
    "UnivMouseType", "UnivPressed", "UnivReleased", "msX", "msY", "c", "MMapBlankVal", "MMapInvalidVal",
    "_text", "_bColor", "_fColor", "_timeout", "_alpha0", "_alpha1", "_alphaStep", "_interrupt",
    "CurrentDisplayWidth", "CurrentDisplayHeight", "ViewLeft", "ViewTop", "ViewWidth", "ViewHeight",
    "RoomViewWidth", "RoomViewHeight", "StageWidth", "StageHeight", "RoomSpeed",
    "CfgFullScreen", "CfgCustomCursor", "CfgGameQuality", "CfgKeyboard", "CfgGamepadEnabled", "CfgUpdateHdr",
    "CfgUpdateUsr", "LevelAlpha", "LevelBlend", "LevelBlendRatio",
    "UnivX", "UnivY", "UnivPressing", "UnivConfirm", "UnivStart", "UnivUp", "UnivDn", "UnivLeft", "UnivRight",
    "UnivKbSkip", "UnivAnyInputEvent", "MachineGamepadPresent", "MachineKeyboardPresent", "PlayerGamepadNum",
    "GamepadArr",
    "_PreyList", "_PredList", "_EnemyList", "_ThePlayerIsMy", "_PathArr", "_PathIndex", "_PlayerScore",
    "LevelExitScoreRequired", "LevelExitKeysRequired", "LevelExitKeysCount", "IsGameTrainMode", "CfgIdlePlay",
    "GState", "CfgSound", "CfgMusic", "CfgSoundGain", "CfgMusicGain", "LastMusicInst", "LastMusicGain",
    "LastAmbientSoundInst", "LastHiSoundInst", "LastHiSoundObj", "LastHiTimeStamp", "LastLoSoundInst",
    "LastLoSoundObj", "LastLoTimeStamp", "_UnitVoiceTimeout", "_UnitVoiceTimeoutMax",
    "LastMusicTrack", "CfgGameSpeed", "CfgGameTrain", "CfgAuraOption", "CfgDoruzuIndex", "MaxDoruzusSel", "CfgLevel",
    "MaxLevels", "CfgLastLevels", "_LayerId", "CfgAccScr", "CfgHighScr",
    "CfgGameLanguage", "CfgGameRev", "TextGameLabel", "TextGameVersionLabel", "TextMenuGameSelection", "TextWebHome",
    "WebDurnHomeUrl", "WebTSHomeUrl", "WebFacebookUrl", "WebTwitterUrl", "WebYoutubeUrl", "TextCopyright",
    "TextHelpFootnote", "TextAuthor", "TextClickToContinue", "TextMenuGamePlayerWelcome", "TextMenuEnterPlayerName",
    "TextMenuPlayerNameLabel", "TextMenuHighScores", "TextMenuHighScoresLev", "TextMenuHighScoresScr",
    "TextMenuHighScoresTop", "TextMenuHelp", "TextMenuSelectLevel", "TextMenuUserOptions", "TextKeepName",
    "TextDeleteName", "TextGameOptions", "TextLabelQuality", "TextScreenToggle", "TextCustomCursorToggle",
    "TextGameTrainToggle", "TextUserPreferences", "TextIdlePlayToggle", "TextAutoPlayOn", "TextAutoPlayOff",
    "TextAuraOptionToggle", "TextGameDifficulty", "TextGameDifficultyEasy", "TextGameDifficultyMedium",
    "TextGameDifficultyHard", "TextLabelMusic", "TextLabelSound", "TextLabelSpeed", "TextLabelSpeedNormal",
    "TextLabelSpeedFast", "TextMenuGamePause", "TextMenuGameGotoMain", "TextMenuGameRestart", "TextMenuGameReturn",
    "TextMenuGameTryAgain", "TextMenuGameNextLevel", "TextMenuGameRepeatLevel", "TextMenuConfirm", "TextLevelLabel",
    "TextAdvanceToLevel", "TextIncompleteLevel", "TextCompletedAllLevels", "TextFoodWeb", "TextPredators", "TextPrey",
    "TextCompetitors", "TextPowerups", "TextTooltipPlay", "TextTooltipPause", "TextTooltipFoodWeb", "TextTooltipReturn",
    "TextTooltipQuitGame", "TextTooltipGameOptions", "TextTooltipSelectALevel", "TextTooltipHighScores",
    "TextTooltipHelp", "TextTooltipQuitWeb", "TextTooltipNameChange", "TextTooltipNameSelect", "TextTooltipConfirmYes",
    "TextTooltipUseKb", "TextTooltipUseTouchscreen", "TextTooltipUseMouse", "TextTooltipFullScreen",
    "TextTooltipIdlePlay", "TextTooltipGameTrain", "TextTooltipAura", "TextTooltipSpeedNormal", "TextTooltipSpeedFast",
    "TextTooltipEasy", "TextTooltipMedium", "TextTooltipHard", "TextTooltipCustomCursor", "TextTooltipCancelDeleteName",
    "TextHelpArr", "CfgPlayerName", "CfgGuestName",
    "CfgFile", "CfgDatFile", "CfgThemeColorFile", "CfgGameId", "CfgIniRev", "CfgFileIO", "CfgFirstTimer", "CfgGameSect",
    "CfgUserSectPrefix", "CfgUserSect", "CfgTileArr", "CfgObjArr", "CfgStatTotalGameTime", "CfgVStickEnable",
    "CfgPointsArr", "CfgTotPoints", "TotPointsTemp", "NewUserFlag", "InputBoxNameInst",
    "_Spec", "_NPCReaction", "_NPCEndurance", "_NPCEnableDiag", "_ScorePart", "_ScoreMax", "_Sense",
    "_UnitPerSectionMax", "_PredInactiveMax", "_PreyInactiveMax", "_VitalRateHealthGain", "_VitalRateFoodLoss",
    "_VitalRateHydrationLoss", "HealthGainRate", "FoodLossRate", "HydrationLossRate", "LevelRandomPercent",
    "_ImageStyle", "_ShadowScale", "_InactiveType", "_ImageBlend", "_TargInst", "_PlayerIsDoomed", "_ParentX",
    "_ParentY", "_EyesFollowInst", "LevelMaxSections", "LevelHBorder",
    "_UnitType", "_Optimizable", "_Scalable", "_MyMomyInst", "_FollowObj", "_NestObjectType", "_ShadowOffset",
    "_ImageIndexDust", "_ImageAlpha", "_PostCreateInit", "_SnapCount", "_Gender", "_STargetCount", "_LTargetX",
    "_LTargetY", "_ReserveSpace", "_Herd", "_MouseOverCount", "_VoiceSound", "_FoodWebSprite", "_VitalStamina",
    "_DeathCountMax", "_DeathCount", "_OscillationCountdown", "_Poisoned", "_TimeToResurrection", "_ResurrectionTurn",
    "_SynchCountMax", "_ChildInst", "_GrabberInst", "_GrabbedInst", "_NestInst", "_InjuredAlpha",
    "_NPCPlrInteractions", "_NPCRadius", "_NPCThreatMax", "_NPCThreatCountDown", "_NPCChaseMax", "_NPCChaseCountDown",
    "_NPCGrabOffsetX", "_NPCGrabOffsetY", "_SignalMotionSlowDown", "_SignalThreatNow", "_SignalThreatRecently",
    "_SignalChaseNow", "_SignalChaseRecently", "_SignalBestX", "_SignalBestY", "_SignalNearPredInst",
    "_SignalNearPreyInst", "_NPCHSpeed", "_NPCVSpeed", "_NPCSPEEDFREQ", "_NPCIsExiting", "_NPCForcedMoveCount",
    "_NPCIdleCount", "_SurvGrid", "_PlayerScoreFactor", "_UnitDbgGrid", "_UnitDbgX", "_UnitDbgY", "_BeginInit",
    "_PlayerKbArr", "_PlayerMouseArr", "_HealthChange", "_FoodChange", "_HydrationChange", "_ScoreChange",
    "ObjUnitArr", "LevelBiom",
    "CameFromMap", "CostSoFarMap",
    "MusPlayTitle", "MusPlayMenu", "MusPlayNextLevel", "MusPlayLoss", "MusPlayWin", "MusPlayArr", "MusIndex",
    "AudioGroupsLoaded", "CTB_TrainList", "LevelBlackList", "LevelThemeColorArr", "SpiralArr", "SpiralMax",
    "SpiralMaxCore", "FoodWebPreySprArr", "FoodWebPreyTagArr", "FoodWebPredSprArr", "FoodWebPredTagArr",
    "FoodWebEnemySprArr", "FoodWebEnemyTagArr", "FoodWebPowerupSprArr", "FoodWebPowerupTagArr", "ActiveRect",
    "EventQ", "SelectObj", "SelectSpec", "SelectTag", "SelectPoints", "SelectBButton", "CBT_Init", "_PlayerExitX",
    "_PlayerExitY", "_PlayerPowerupColorMutex", "_PlayerPowerupColor", "_TokenIndex", "_SpecialNestSiblingObj",
    "_SpecialNestSiblingSpec", "_SpecialNestSiblingsCount", "_SpecialNestFreq", "_SpecialNestConcurrentSiblings",
    "DebugFPS", "DebugMouse", "DebugDeact", "DebugObj", "DebugRoom", "DebugMsg", "TestQAAllUnits", "TestQATimeout",
    "TestMsecPerFrm", "OneSecondTask1", "OneSecondTask2", "OneSecondTask3", "OneMinuteTask", "CfgStatTimeSeconds",
    "CfgStatSessionCount", "CfgStatFullSessionCount", "SessionStarted", "BorderlessWindow", "KeyboardOdometer",
    "MachineGamepadAsMouse", "PlayerCreationFlag", "ToolTipInst", "BubbleBoxInst", "AIDifficultyPerc",
    "TrainEventIndex", "SavedPresetSpec", "DoruzuHoverIndex", "SparkleCountdown", "IsWetWeather", "FrameRandomPercent",
    "LevelCatFilter", "LevelSection", "LevelChunkCount", "LevelParallaxArr", "LevelSubBiom", "LevelEnemyDenSection",
    "NameToBeDeleted", "NewPlayerName", "HealthColor", "FoodColor", "HydrationColor", "StaminaColor", "ScoreColor",
    "RoomStartTime", "_Mx", "_My", "_PosX", "_PosY", "_MsDrag", "_MenuX", "_MenuY", "_MenuW", "_MenuH", "_MenuType",
    "_OkX", "_OkY", "_PlayerMouseOverInst", "_PlayerExitDir", "_PlayerExitCountDown",
    "DebugBlockedX", "DebugBlockedY", "_FpsArr", "_FpsIx", "_FpsHeartbeat", "_FpsAverage", "_FpsColorFast",
    "_FpsColorSlow", "_FpsColorHeavy", "_FpsX", "_FpsY",
    "_IsNPCGrabberFlyAway", "_PlayerPredCount", "_PlayerEnemyCount", "_AudioGArr",
    "WeightGrid", "BlockGridVX0", "BlockGridVX1", "BlockGridVY0", "BlockGridVY1", "jX", "jY",
    "_PlayerTransition", "DebugFpsArr", "LevelChunkNameArr", "_GhostX", "_GhostY",
    "MoveWeightDiag", "MoveWeightOrtho", "fId", "_SignalTargX", "_SignalTargY",
    "_SignalNewTurn", "ArrXY",
    "_PlayerBlockedBailoutCount", "_SignalMousePressed", "_SignalKeyboardPressed", "AutoPlayArr",
    "_PlayerPreyCount",
    "_PostInit",
    "_PowerupIndex", "_PowerupDuration", "_PowerupColor", "_BreakBlend", "_MinXspeed", "_MaxXspeed", "_MinYSpeed",
    "_MaxYSpeed",
};

VariableRecord* const kBuiltinVariables[] = {
    &builtin_var::current_time,      &builtin_var::alarm,          &builtin_var::current_hour,
    &builtin_var::current_minute,    &builtin_var::current_second, &builtin_var::current_day,
    &builtin_var::current_month,     &builtin_var::current_year,   &builtin_var::os_type,
    &builtin_var::os_device,         &builtin_var::os_version,     &builtin_var::game_id,
    &builtin_var::working_directory, &builtin_var::x,              &builtin_var::y,
    &builtin_var::bbox_left,         &builtin_var::bbox_top,       &builtin_var::bbox_right,
    &builtin_var::bbox_bottom,       &builtin_var::room_width,     &builtin_var::room_height,
    &builtin_var::hspeed,            &builtin_var::vspeed,         &builtin_var::speed,
    &builtin_var::image_index,       &builtin_var::image_number,   &builtin_var::room_speed,
    &builtin_var::object_index,      &builtin_var::id,
    &builtin_var::sprite_index,      &builtin_var::image_xscale,   &builtin_var::image_yscale,
    &builtin_var::image_angle,       &builtin_var::image_blend,    &builtin_var::image_alpha,
    &builtin_var::depth,             &builtin_var::webgl_enabled,  &builtin_var::visible,
    &builtin_var::image_speed,       &builtin_var::direction,      &builtin_var::sprite_height,
    &builtin_var::xstart,            &builtin_var::ystart,
    &builtin_var::room,              &builtin_var::fps_real,       &builtin_var::sprite_xoffset,
    &builtin_var::sprite_yoffset,    &builtin_var::mouse_x,        &builtin_var::mouse_y,
    &builtin_var::xprevious,         &builtin_var::yprevious,      &builtin_var::async_load,
    &builtin_var::sprite_width,
};

}  // namespace

VariableRecord** GameVariables() {
    static std::vector<VariableRecord> slots = [] {
        std::vector<VariableRecord> records;
        for (int32_t i = 0; i < var::kSlotCount; ++i)
            records.push_back({kSlotNames[static_cast<size_t>(i)], kVariableIdBase + i});
        return records;
    }();
    static std::vector<VariableRecord*> table = [] {
        std::vector<VariableRecord*> records;
        for (VariableRecord& record : slots) records.push_back(&record);
        for (VariableRecord* record : kBuiltinVariables) records.push_back(record);
        records.push_back(nullptr);
        return records;
    }();
    return table.data();
}
