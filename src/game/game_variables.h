// The game's variables as its compiled code names them. Globals and instance variables live in slots: place i of
// the link's variable table is global slot i and instance slot i. The built-in variables the code reads follow,
// each a record whose id the load resolves by name.
#pragma once

#include <cstdint>

#include "core/code_link.h"

namespace var {

enum Slot : int32_t {
    MsgLog,            // lowest log level written
    LogOnFile,         // 1: log lines also go to the log file
    RoomHeartBeat,     // step counter printed in each log line
    CfgStatStartTime,  // current_time at start-up
    CfgLogFile,        // the log file in the save area
    HeartBeat,         // global step counter of the semi-random choices
    _Tag,              // an instance's unit tag, printed in its log lines
    tempList,          // the list StrToArray reads through
    i,                 // the row counter CsvSave leaves with its caller
    my_csv,            // the table of CsvExample
    NODE_SIZE,         // node spacing in pixels, the divisor of the node graph's estimate
    current,           // node being expanded, left by the breadth-first node search
    next,              // neighbour last looked at, left by the breadth-first node search
    priority,          // frontier priority last given by the greedy and A* node searches
    COST,              // step cost last read by the Dijkstra node search
    new_cost,          // route cost last worked out by the Dijkstra node search
    X,                 // last node of a highlighted node route (distinct from the built-in x)
    Y,                 // likewise its y
    // The legacy layer's globals. The game names them with a leading "__", which C++ keeps for itself: the slot
    // names carry it, these names do not.
    objectNames,             // names of the object depth table
    objectDepths,            // depths of the object depth table
    objectID2Depth,          // depth by object index
    d3d,                     // the older 3-D state: kept, read by nothing
    d3dDepth,
    d3dCamera,
    d3dPrimKind,
    d3dPrimTex,
    d3dPrimBuffer,
    d3dPrimVF,
    d3dDeprecatedMessage,
    // The stage (the playing area) and the room area shown by the view, as top-left corners of their first and
    // last cells.
    StageLeft,
    StageTop,
    StageRight,
    StageBottom,
    RoomLeft,
    RoomTop,
    RoomRight,
    _safe_save_html5mode,  // 1: protected files in their text form, 0: in their binary form
    _safe_ini,             // record map of the open protected ini; undefined when none is open
    _safe_ini_sep,         // "_", between section and key in the protected ini's combined keys
    _ImageAnimated,      // 0: a unit's frame only advances, no range is chosen by state
    _ImageSpeed,         // frame divisor: the frame advances on room steps that are multiples of it
    _ImageRestStart,     // the frame ranges of a unit's sheet, first and last frame of each
    _ImageRestEnd,
    _ImageMoveStart,
    _ImageMoveEnd,
    _ImageUpStart,
    _ImageUpEnd,
    _ImageDnStart,
    _ImageDnEnd,
    _ImageSleepStart,
    _ImageSleepEnd,
    _ImageAttackStart,
    _ImageAttackEnd,
    _ImageIndexStart,    // the range the unit shows now
    _ImageIndexEnd,
    _ImageXFlip,         // horizontal flip when drawn: its sign is the facing
    _ImageShiftDir,      // direction shown by a turning pose, 999999999 for none
    _ImageShiftCount,    // calls left in the turning pose
    _Dir,                // facing direction in degrees
    _UState,             // unit state: 1 rest, 2 sleep, 4 move, 8 inactive, 16 flying
    _PState,             // the state before the last change
    _InactiveAnim,       // which inactive animation the unit plays
    _InactiveCount,      // steps left in the inactive state
    _InactiveCountStart, // and the count it started from
    _CollisionInst,      // the instance last collided with, -4 for none
    _AggressivePerc,     // aggressiveness in percent
    _Cat,                // species category bits
    // Settings and state the unit figures read.
    PlayerInst,          // instance id of the player's animal
    CfgMode,             // difficulty 0, 1 or 2
    Diagn,               // true: the unit scripts write their diagnostic log lines
    PreseteSpec,         // species sprite wanted for the unit being created
    SPEED_ZERO,          // the speed classes, slowest first
    SPEED_MOLASS,
    SPEED_SLUG,
    SPEED_SLOW,
    SPEED_WALK,
    SPEED_RUN,
    SPEED_FAST,
    AIDiversity,         // spread of behaviour durations, a fraction
    BlockGrid,           // grid of the board's 32-pixel cells, 1 where a block stands
    _Vision,             // sensing distance in pixels
    _VitalHealth,        // vitals, 0 to 100
    _VitalFood,
    _VitalHydration,
    _XSpeed,             // speed class values across and down
    _YSpeed,
    _HPAttack,           // combat points and experience factor
    _HPDefense,
    _HPXpFactor,
    _SpecList,           // list of the sprites a unit's object may take
    _PlayerPowerupCountArr,  // the player's power-up counts by type
    _SignalNPCAtNest,    // the unit is at its nest
    _Fam,                // family number
    _STargetX,           // the unit's short target cell
    _STargetY,
    _SignalSnapped,      // the unit stands on a cell
    Debug,               // true: debugging checks run (the unit state transitions among them)
    _BhvArr,             // behaviour programme: one row per step, [unit state, length in steps]
    _BhvPos,             // its current row
    _BhvState,           // the current row's state, its length and the steps left in it
    _BhvCountMax,
    _BhvCount,
    _SynchCount,         // steps until the unit's next turn
    UnivMouseType,       // pointer device in use: 1 mouse, 2 touch screen
    UnivPressed,         // true in the step the unified pointer went down
    UnivReleased,        // true in the step it went up
    msX,                 // the display mouse position IsMouseOutsideWindow leaves with its caller
    msY,
    c,                   // ShowGlow's direction counter, left at 360 on its caller
    MMapBlankVal,        // blank and invalid values of the last value map made
    MMapInvalidVal,
    _text,               // the status line's text, colours, time-out, alpha range and step, interrupt flag
    _bColor,
    _fColor,
    _timeout,
    _alpha0,
    _alpha1,
    _alphaStep,
    _interrupt,
    // The window fit and the view, room and stage sizes.
    CurrentDisplayWidth,   // display size at the last fitting of the window
    CurrentDisplayHeight,
    ViewLeft,              // the designed view: the window keeps its aspect ratio and is never larger
    ViewTop,
    ViewWidth,
    ViewHeight,
    RoomViewWidth,         // size of the room area of the level section
    RoomViewHeight,
    StageWidth,            // size of the stage
    StageHeight,
    RoomSpeed,             // steps per second the game asks for
    // Options of the configuration file and the marks that have its sections written.
    CfgFullScreen,
    CfgCustomCursor,
    CfgGameQuality,
    CfgKeyboard,           // -1, 0 or 1
    CfgGamepadEnabled,
    CfgUpdateHdr,          // 1: the header section is to be written
    CfgUpdateUsr,          // 1: the current player's section is to be written
    // The level's look.
    LevelAlpha,            // drawing alpha 0 to 1, or -4 for none
    LevelBlend,            // tint colour, negative for none
    LevelBlendRatio,       // how far the tint is mixed in, 0 to 1
    // The universal input, folded from mouse, keyboard and gamepad once per step.
    UnivX,                 // pointer position in the room
    UnivY,
    UnivPressing,          // a pointer button is held
    UnivConfirm,
    UnivStart,
    UnivUp,
    UnivDn,
    UnivLeft,
    UnivRight,
    UnivKbSkip,            // the space bar is held
    UnivAnyInputEvent,     // a button or key went up, or a gamepad confirmed, in this step
    MachineGamepadPresent,   // a gamepad is in use
    MachineKeyboardPresent,  // a keyboard has been seen
    PlayerGamepadNum,      // slot of the gamepad in use, -4 for none
    GamepadArr,            // one entry per gamepad slot 0 to 3
    // The food web and the unit predicates.
    _PreyList,           // lists of object indices: the species a unit eats, that eat it, that it fights
    _PredList,
    _EnemyList,
    _ThePlayerIsMy,      // bits: 2 the player's animal is my prey, 4 my predator, 8 my enemy
    _PathArr,            // a unit's last 8 positions, x in row 0 and y in row 1; 999999999 for an empty slot
    _PathIndex,          // the column of _PathArr written next
    _PlayerScore,        // the player's animal's score
    LevelExitScoreRequired,  // score and exit keys that open the level's exit, and the keys collected
    LevelExitKeysRequired,
    LevelExitKeysCount,
    IsGameTrainMode,     // true while the tutorial level runs
    CfgIdlePlay,         // true: the player's animal plays by itself when the player is idle
    // The sound channels.
    GState,              // game state: 1 ready, 2 paused, 4 done, 6 not ready
    CfgSound,            // sound and music volume in percent, 0 switching them off, and the gains made of them
    CfgMusic,
    CfgSoundGain,
    CfgMusicGain,
    LastMusicInst,       // the track playing and the gain last given to it
    LastMusicGain,
    LastAmbientSoundInst,
    LastHiSoundInst,     // the high and low channels: the instance and the sound last started, and when
    LastHiSoundObj,
    LastHiTimeStamp,
    LastLoSoundInst,
    LastLoSoundObj,
    LastLoTimeStamp,
    _UnitVoiceTimeout,   // the second of the run until which a unit stays silent, and its silence after a call
    _UnitVoiceTimeoutMax,
    LastMusicTrack,      // the track the music channel last started, -4 for none
    // The player's settings.
    CfgGameSpeed,        // 0 normal, 1 fast
    CfgGameTrain,        // learn-to-play option, 0 or 1
    CfgAuraOption,       // 1: predators and prey are marked by colour
    CfgDoruzuIndex,      // the animal the player plays, 0 to 12
    MaxDoruzusSel,       // how many animals the animal choice offers
    CfgLevel,            // level being played, 0 to MaxLevels - 1
    MaxLevels,           // number of levels
    CfgLastLevels,       // per animal, the level last chosen with it
    _LayerId,            // an instance's base drawing layer
    CfgAccScr,           // per animal, the list of its best score in each level reached
    CfgHighScr,          // per animal, the sum of that list
    CfgGameLanguage,     // language code of the configuration header
    CfgGameRev,          // the game's revision, shown in the version label
    // The wording of the screens, buttons and button tips, and the help page's colours and lines.
    TextGameLabel,
    TextGameVersionLabel,
    TextMenuGameSelection,
    TextWebHome,
    WebDurnHomeUrl,
    WebTSHomeUrl,
    WebFacebookUrl,
    WebTwitterUrl,
    WebYoutubeUrl,
    TextCopyright,
    TextHelpFootnote,
    TextAuthor,
    TextClickToContinue,
    TextMenuGamePlayerWelcome,
    TextMenuEnterPlayerName,
    TextMenuPlayerNameLabel,
    TextMenuHighScores,
    TextMenuHighScoresLev,
    TextMenuHighScoresScr,
    TextMenuHighScoresTop,
    TextMenuHelp,
    TextMenuSelectLevel,
    TextMenuUserOptions,
    TextKeepName,
    TextDeleteName,
    TextGameOptions,
    TextLabelQuality,
    TextScreenToggle,
    TextCustomCursorToggle,
    TextGameTrainToggle,
    TextUserPreferences,
    TextIdlePlayToggle,
    TextAutoPlayOn,
    TextAutoPlayOff,
    TextAuraOptionToggle,
    TextGameDifficulty,
    TextGameDifficultyEasy,
    TextGameDifficultyMedium,
    TextGameDifficultyHard,
    TextLabelMusic,
    TextLabelSound,
    TextLabelSpeed,
    TextLabelSpeedNormal,
    TextLabelSpeedFast,
    TextMenuGamePause,
    TextMenuGameGotoMain,
    TextMenuGameRestart,
    TextMenuGameReturn,
    TextMenuGameTryAgain,
    TextMenuGameNextLevel,
    TextMenuGameRepeatLevel,
    TextMenuConfirm,
    TextLevelLabel,
    TextAdvanceToLevel,
    TextIncompleteLevel,
    TextCompletedAllLevels,
    TextFoodWeb,
    TextPredators,
    TextPrey,
    TextCompetitors,
    TextPowerups,
    TextTooltipPlay,
    TextTooltipPause,
    TextTooltipFoodWeb,
    TextTooltipReturn,
    TextTooltipQuitGame,
    TextTooltipGameOptions,
    TextTooltipSelectALevel,
    TextTooltipHighScores,
    TextTooltipHelp,
    TextTooltipQuitWeb,
    TextTooltipNameChange,
    TextTooltipNameSelect,
    TextTooltipConfirmYes,
    TextTooltipUseKb,
    TextTooltipUseTouchscreen,
    TextTooltipUseMouse,
    TextTooltipFullScreen,
    TextTooltipIdlePlay,
    TextTooltipGameTrain,
    TextTooltipAura,
    TextTooltipSpeedNormal,
    TextTooltipSpeedFast,
    TextTooltipEasy,
    TextTooltipMedium,
    TextTooltipHard,
    TextTooltipCustomCursor,
    TextTooltipCancelDeleteName,
    TextHelpArr,
    CfgPlayerName,       // the current player's name
    CfgGuestName,        // the name that stands in for none
    // The configuration file: its names, the header's identity and the state of reading and writing it.
    CfgFile,
    CfgDatFile,
    CfgThemeColorFile,
    CfgGameId,
    CfgIniRev,
    CfgFileIO,           // 1 once a valid file has been read: only then is anything written back
    CfgFirstTimer,
    CfgGameSect,         // the header section's name
    CfgUserSectPrefix,
    CfgUserSect,         // the current player's section
    CfgTileArr,
    CfgObjArr,
    CfgStatTotalGameTime,
    CfgVStickEnable,
    CfgPointsArr,
    CfgTotPoints,
    TotPointsTemp,
    NewUserFlag,         // 1: the last player read had no section and was created
    InputBoxNameInst,    // the player-name input box, when one is open
    // The species record the setters of a unit's Create event write, and the level figures they read.
    _Spec,               // sprite index of the species
    _NPCReaction,        // reaction and endurance of a computer-controlled unit, 0 to 100
    _NPCEndurance,
    _NPCEnableDiag,      // true: diagonal steps cost as much as straight ones in the unit's path search
    _ScorePart,          // value of one bite and of the whole unit
    _ScoreMax,
    _Sense,              // 0 for an immovable unit, else 3
    _UnitPerSectionMax,  // most units of the species in one board section
    _PredInactiveMax,    // inactive steps after biting and after being bitten
    _PreyInactiveMax,
    _VitalRateHealthGain,     // vitals rates per second: the level's base rates times the species factors
    _VitalRateFoodLoss,
    _VitalRateHydrationLoss,
    HealthGainRate,      // the level's base rates per second
    FoodLossRate,
    HydrationLossRate,
    LevelRandomPercent,  // 1 to 100, drawn once per level
    _ImageStyle,         // 0 explicit frame ranges, 1 one random still frame
    _ShadowScale,        // shadow size relative to the sprite
    _InactiveType,       // kind of the current inactive period
    _ImageBlend,         // tint the sprite is drawn with, 16777215 for none
    // The pointer markers and the camera that follows the player's animal.
    _TargInst,           // the unit the player clicked last, -4 for none
    _PlayerIsDoomed,     // true once the player's animal is dying
    _ParentX,            // the track marker: where the instance that placed it stood
    _ParentY,
    _EyesFollowInst,     // the unit marker: the instance it follows
    LevelMaxSections,    // sections of the level, each a view wide
    LevelHBorder,        // border view 0 keeps between the followed player and its left and right edges
    // The board objects' own variables and the unit catalogue, the level's biome and the bonus pop-up's amounts.
    _UnitType,           // kind of board object: 0 plain, 1 the player's animal, 16 unit, 32 decoration, 64 block
    _Optimizable,        // scenery block mark read when neighbouring blocks are merged
    _Scalable,           // 1: the level builder may scale the unit
    _MyMomyInst,         // mother a young unit follows, -4 for none
    _FollowObj,          // object the unit follows, -4 for none
    _NestObjectType,     // object of the unit's nest, -4 for none
    _ShadowOffset,       // offset of the drawn shadow
    _ImageIndexDust,     // frame of the dust cloud over the unit, 999999999 while none plays
    _ImageAlpha,         // opacity of the sprite
    _PostCreateInit,     // post-creation flag
    _SnapCount,          // snap counter
    _Gender,             // gender code
    _STargetCount,       // short-target counter
    _LTargetX,           // long-range target point, 999999999 when not set
    _LTargetY,
    _ReserveSpace,       // 1: the unit reserves the cell it moves into
    _Herd,               // herd, 999999999 when not set
    _MouseOverCount,     // steps the pointer has rested on the unit
    _VoiceSound,         // the unit's voice, -4 for none
    _FoodWebSprite,      // sprite of the unit in the food-web display, -4 for none
    _VitalStamina,
    _DeathCountMax,      // death counter and its limit
    _DeathCount,
    _OscillationCountdown,
    _Poisoned,           // 1 while poisoned
    _TimeToResurrection, // time until an eaten unit returns, and its turn counter
    _ResurrectionTurn,
    _SynchCountMax,      // steps between two turns of the unit
    _ChildInst,          // young unit, carrier, carried unit and nest; -4 for none
    _GrabberInst,
    _GrabbedInst,
    _NestInst,
    _InjuredAlpha,       // opacity of the injury tint
    _NPCPlrInteractions, // interactions with the player
    _NPCRadius,          // wander radius in pixels
    _NPCThreatMax,       // seconds a threat lasts, and its counter
    _NPCThreatCountDown,
    _NPCChaseMax,        // seconds a chase lasts, and its counter
    _NPCChaseCountDown,
    _NPCGrabOffsetX,     // offset of a carried unit
    _NPCGrabOffsetY,
    _SignalMotionSlowDown,  // signals of the unit's turn
    _SignalThreatNow,
    _SignalThreatRecently,
    _SignalChaseNow,
    _SignalChaseRecently,
    _SignalBestX,        // best cell found this turn, 999999999 when none
    _SignalBestY,
    _SignalNearPredInst, // nearest predator and prey seen this turn, -4 for none
    _SignalNearPreyInst,
    _NPCHSpeed,          // free-motion speeds and counters of a computer-controlled unit
    _NPCVSpeed,
    _NPCSPEEDFREQ,
    _NPCIsExiting,
    _NPCForcedMoveCount,
    _NPCIdleCount,
    _SurvGrid,           // survey grid around the unit, -4 until post-processing makes it
    _PlayerScoreFactor,  // score factor, 999999999 when not set
    _UnitDbgGrid,        // grid of the weighted-move debug display, -4 for none
    _UnitDbgX,           // debug position
    _UnitDbgY,
    _BeginInit,          // 1 once the species' first begin-step initialisation has run
    _PlayerKbArr,        // the player's animal's keyboard and mouse arrays
    _PlayerMouseArr,
    _HealthChange,       // the amounts a bonus pop-up shows
    _FoodChange,
    _HydrationChange,
    _ScoreChange,
    ObjUnitArr,          // the unit catalogue, an array once it is built
    LevelBiom,           // biome code of the level, 8 the cave
    // The result maps of the path searches that keep theirs in globals, -4 while they name none.
    CameFromMap,
    CostSoFarMap,
    MusPlayTitle,        // music of the title, menu, level-complete, level-lost and all-won screens
    MusPlayMenu,
    MusPlayNextLevel,
    MusPlayLoss,
    MusPlayWin,
    MusPlayArr,          // play-list of the game room, and the entry of it in use
    MusIndex,
    AudioGroupsLoaded,   // 1 once the audio groups are loaded
    CTB_TrainList,       // list of the tagged text boxes, 0 until the first one makes it
    LevelBlackList,      // list the level building fills as it places units
    LevelThemeColorArr,  // one colour per level
    SpiralArr,           // cell offsets of a search around a cell, its row count and the rows of the core
    SpiralMax,
    SpiralMaxCore,
    FoodWebPreySprArr,   // sprite and tag arrays of the level's food web, 0 until it is built
    FoodWebPreyTagArr,
    FoodWebPredSprArr,
    FoodWebPredTagArr,
    FoodWebEnemySprArr,
    FoodWebEnemyTagArr,
    FoodWebPowerupSprArr,
    FoodWebPowerupTagArr,
    ActiveRect,          // active region of the board
    EventQ,              // queue of the level's timed events
    SelectObj,           // the selectable animals: object, sprite, name, points and button frame by selection index
    SelectSpec,
    SelectTag,
    SelectPoints,
    SelectBButton,
    CBT_Init,            // 0 until a tagged text box has made the shared tables
    _PlayerExitX,        // the exit port's position on the player, 999999999 for none
    _PlayerExitY,
    _PlayerPowerupColorMutex, // _TokenIndex of the token tinting the player, -1 for none
    _PlayerPowerupColor, // that tint, -4 for none
    _TokenIndex,         // an inventory token's slot number
    _SpecialNestSiblingObj,         // a nest's offspring object and sprite
    _SpecialNestSiblingSpec,
    _SpecialNestSiblingsCount,      // offspring the nest has still to release
    _SpecialNestFreq,               // chance in percent of a release at each try
    _SpecialNestConcurrentSiblings, // instances of the offspring object below which a release is allowed
    // The main controller's start values and the room start.
    DebugFPS,            // frame-rate display and the runner's debug overlay in the game room
    DebugMouse,          // debug pointer read-out
    DebugDeact,          // debug switch of the level room spawner
    DebugObj,            // unit singled out for debug output, -4 for none
    DebugRoom,           // chunk room forced for debugging, empty for none
    DebugMsg,            // text of the flashed debug message
    TestQAAllUnits,      // automatic test mode switch, run length and frame time
    TestQATimeout,
    TestMsecPerFrm,
    OneSecondTask1,      // once-a-second and once-a-minute flags
    OneSecondTask2,
    OneSecondTask3,
    OneMinuteTask,
    CfgStatTimeSeconds,  // seconds of play not yet added to the player's total
    CfgStatSessionCount, // entries to the game room in this run
    CfgStatFullSessionCount,
    SessionStarted,      // a run of the game has started
    BorderlessWindow,    // the window is frameless and dragged by hand
    KeyboardOdometer,    // keyboard movement count
    MachineGamepadAsMouse,
    PlayerCreationFlag,  // set while the player's animal is being created
    ToolTipInst,         // the one tooltip instance
    BubbleBoxInst,       // tutorial speech bubble, -4 for none
    AIDifficultyPerc,    // difficulty factor of the other units
    TrainEventIndex,     // current step of the learn-to-play tutorial
    SavedPresetSpec,     // last species wish kept for error reports
    DoruzuHoverIndex,    // animal button under the pointer, 999999999 for none
    SparkleCountdown,
    IsWetWeather,
    FrameRandomPercent,  // 1 to 100, drawn anew each step
    LevelCatFilter,      // unit category filter of level building
    LevelSection,        // section being built
    LevelChunkCount,     // chunk rooms read so far, 999999999 when not set
    LevelParallaxArr,    // parallax factors of the background layers
    LevelSubBiom,
    LevelEnemyDenSection,
    NameToBeDeleted,     // player name waiting for deletion, "?X?" for none
    NewPlayerName,       // name being edited on the player screens
    HealthColor,         // colours of the vitals and the score
    FoodColor,
    HydrationColor,
    StaminaColor,
    ScoreColor,
    RoomStartTime,       // current_time when the room started
    _Mx,                 // the main controller's window-drag state
    _My,
    _PosX,
    _PosY,
    _MsDrag,
    _MenuX,              // a menu screen's box and its OK button's default place
    _MenuY,
    _MenuW,
    _MenuH,
    _MenuType,
    _OkX,
    _OkY,
    _PlayerMouseOverInst,  // the unit under the pointer, -4 for none
    _PlayerExitDir,        // a unit's drift towards the exit: 0 none, 1 right, 2 left
    _PlayerExitCountDown,  // current_time until which the drift keeps its direction
    DebugBlockedX,       // top-left corner of a blocked cell the debug overlay marks, 999999999 for none
    DebugBlockedY,
    _FpsArr,             // the frame-rate object's ring of fps_real samples
    _FpsIx,              // index of the last sample written
    _FpsHeartbeat,       // steps sampled
    _FpsAverage,         // rounded mean of the ring, refreshed once per full ring
    _FpsColorFast,       // colours and place of the frame-rate line
    _FpsColorSlow,
    _FpsColorHeavy,
    _FpsX,
    _FpsY,
    _IsNPCGrabberFlyAway, // 1: a grabber flies off the board with its catch
    _PlayerPredCount,    // units that have the player's animal as prey, and as enemy, as the minimap last counted
    _PlayerEnemyCount,
    _AudioGArr,          // the main controller's audio groups, in loading order
    WeightGrid,    // move weight of each board cell, rebuilt around each unit as it plans its step
    BlockGridVX0,  // the columns and rows of BlockGrid the last unit's planning rebuilt, ends included
    BlockGridVX1,
    BlockGridVY0,
    BlockGridVY1,
    jX,  // a unit's last random escape direction tried
    jY,
    _PlayerTransition,   // the player's passage out of the level: 0 playing, 1 dying, 2 complete, 4 lost, 8 won
    DebugFpsArr,         // the frame-rate samples of the debug display
    LevelChunkNameArr,   // the level's chunk room names
    _GhostX,             // the player's animal's last drawn positions, oldest first (999999999: none)
    _GhostY,
    MoveWeightDiag,   // step weights of the path search: every step 1, and diagonal steps 4, straight ones 1
    MoveWeightOrtho,
    fId,              // a unit's log prefix, rewritten at each path step
    _SignalTargX,     // the point a unit heads for in this step, 999999999 while unset
    _SignalTargY,
    _SignalNewTurn,   // 1 in a step that begins the unit's turn
    ArrXY,            // scratch pair of an escape cell, 999999999 in both when none
    _PlayerBlockedBailoutCount,  // consecutive path steps of the player's animal that found no free target cell
    _SignalMousePressed,     // the player's animal's pointer and keyboard input of this step
    _SignalKeyboardPressed,
    AutoPlayArr,             // the last target chosen at random for the self-moving player's animal, x and y
    _PlayerPreyCount,        // units that are the player's animal's prey, as the minimap last counted
    _PostInit,        // a nesting unit: 0 until its first begin step has made or found its nest, then 1
    _PowerupIndex,       // a power-up unit's kind, duration and colour, handed to the inventory when it is taken
    _PowerupDuration,
    _PowerupColor,
    _BreakBlend,         // a burst's colour and the ranges of its pieces' speeds, filled by the unit that breaks apart
    _MinXspeed,
    _MaxXspeed,
    _MinYSpeed,
    _MaxYSpeed,
    kSlotCount,
};

}  // namespace var

namespace builtin_var {

extern VariableRecord current_time;
extern VariableRecord alarm;
extern VariableRecord current_hour;
extern VariableRecord current_minute;
extern VariableRecord current_second;
extern VariableRecord current_day;
extern VariableRecord current_month;
extern VariableRecord current_year;
extern VariableRecord os_type;
extern VariableRecord os_device;
extern VariableRecord os_version;
extern VariableRecord game_id;
extern VariableRecord working_directory;
extern VariableRecord x;
extern VariableRecord y;
extern VariableRecord bbox_left;
extern VariableRecord bbox_top;
extern VariableRecord bbox_right;
extern VariableRecord bbox_bottom;
extern VariableRecord room_width;
extern VariableRecord room_height;
extern VariableRecord hspeed;
extern VariableRecord vspeed;
extern VariableRecord speed;
extern VariableRecord image_index;
extern VariableRecord image_number;
extern VariableRecord room_speed;
extern VariableRecord object_index;
extern VariableRecord id;
extern VariableRecord sprite_index;
extern VariableRecord image_xscale;
extern VariableRecord image_yscale;
extern VariableRecord image_angle;
extern VariableRecord image_blend;
extern VariableRecord image_alpha;
extern VariableRecord depth;
extern VariableRecord webgl_enabled;
extern VariableRecord visible;
extern VariableRecord image_speed;
extern VariableRecord direction;
extern VariableRecord sprite_height;
extern VariableRecord xstart;
extern VariableRecord ystart;
extern VariableRecord room;
extern VariableRecord fps_real;
extern VariableRecord sprite_xoffset;
extern VariableRecord sprite_yoffset;
extern VariableRecord mouse_x;
extern VariableRecord mouse_y;
extern VariableRecord xprevious;
extern VariableRecord yprevious;
extern VariableRecord async_load;
extern VariableRecord sprite_width;

}  // namespace builtin_var

// The link's variable table: the slot names in slot order, then the built-in variable records; ended by null.
VariableRecord** GameVariables();
