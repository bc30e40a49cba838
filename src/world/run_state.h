// The per-pass run state of the runner shell: whether the frame loop runs, the step counter and drawing switch,
// the rooms of the running game and the pending game-change request. Reset at the start of every pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class CRoom;
struct SharedString;

namespace run {

// 1 while the frame loop runs; set by Run_Start, cleared by the end codes and by a quit message.
inline bool gameRunning = false;
// Set with gameRunning cleared when the window asked to quit.
inline bool quitRequested = false;
// Set by the relaunch step: the restart loop runs another pass.
inline bool restartRequested = false;
// While set, frames run no step (the debugger link's pause).
inline bool debuggerPaused = false;
// Completed steps since the game started.
inline int32_t stepCounter = 0;
// Score, lives and health of the game state.
inline double score = 0;
inline double lives = -1;
inline double health = 100.0;
inline int32_t cursorSprite = -1;
// The room-transition value read by the room built-ins.
inline int32_t roomTransition = 0;
// What the caption shows: the three flags, the three caption texts (kept references, null: none) and the flag
// that game saves keep once show_score has been written.
inline bool showScore = true;
inline bool showLives = false;
inline bool showHealth = false;
inline bool captionSet = false;
inline SharedString* captionScore = nullptr;
inline SharedString* captionLives = nullptr;
inline SharedString* captionHealth = nullptr;
// The running action of the current event (its index from 0) and its relative flag.
inline int32_t actionIndex = 0;
inline bool actionRelative = false;
// The map of the asynchronous event being delivered, and of the animation or gesture event; -1 outside them.
inline int32_t asyncLoad = -1;
inline int32_t eventData = -1;
inline int32_t fontTexturePageSize = 1024;

// Frames counted over the last whole second.
inline int32_t fps = 0;
// Microseconds between the starts of the last two steps (delta_time), and the start of the last step.
inline int64_t stepTime = 0;
inline int64_t lastStepTime = 0;

// The running copies of the rooms, by room index (null: none), and the current one.
inline std::vector<CRoom*> runningRooms;
inline int32_t currentRoomIndex = -1;

// The persistent instances taken out of the last room, with the name of the layer each was on (empty: none).
struct CarriedInstance {
    CInstance* instance;
    std::string layerName;
    bool hasLayer;
};
inline std::vector<CarriedInstance> carriedInstances;

// Written by the game-change built-in: another game file to run, and the one to return to when it ends.
struct GameChangeRequest {
    std::string file;
    std::string exitFile;
    std::string saveFolder;
};
inline GameChangeRequest gameChangeRequest;

}  // namespace run
