// The controller of a played level (ObjGameBoard), one in the game room for as long as a level is played. It lays
// out the HUD and resets the level's state when created, builds the level on its first begin step, holds the timed
// events still while the game does not run, follows the section and the unit under the pointer, scrolls the camera
// and the parallax backgrounds, draws the bottom panel, the vitals, the nest and score, the minimaps and the
// pointer, and frees the board's structures when the level ends. Each event runs one script on the board; every
// script answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// GameBoardCreate(): layer and depth -10000, the custom pointer's in-level image, no events, the level not built,
// the board structures none (-4) and their rebuilt window 0, no player's animal, the HUD layout and the minimap
// colours.
TaggedValue& kzl_Script_GameBoardCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// GameBoardBeginStep(): builds the level once (LevelSetup(2)); while the game does not run, holds every scheduled
// event's alarm where it stands and does nothing else; otherwise, with a player's animal, the unit under the
// pointer and LevelSection, the section under the animal.
TaggedValue& kzl_Script_GameBoardBeginStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// GameBoardEndStep(): while the game runs, the camera follows the player's animal and each visible background slot
// with a parallax factor other than 1 moves after view 0, a quarter of the way while the animal stands still and
// the slot is close, else at once.
TaggedValue& kzl_Script_GameBoardEndStep(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// GameBoardDraw(): the bottom panel (sprite 271 at view 0's left, 512 below its top); with a player's animal its
// vitals, its nest and points, and while the game runs in the game room the minimap (and the debug one).
TaggedValue& kzl_Script_GameBoardDraw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// GameBoardEndDraw(): while the game runs and the player's animal is not doomed, the cursor of the unit under the
// pointer, animated at four frames a second, or with the gamepad as the mouse and no unit there, the gamepad's
// arrow.
TaggedValue& kzl_Script_GameBoardEndDraw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// GameBoardDestroy(): the custom pointer's menu image back, the board structures the board still owns freed and
// named none, no active region and the level not built. Runs safely any number of times.
TaggedValue& kzl_Script_GameBoardDestroy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

void kzl_Object_ObjGameBoard_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGameBoard_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGameBoard_Step_1(CInstance* self, CInstance* other);
// Every one of the eight alarms starts the next timed event.
void kzl_Object_ObjGameBoard_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGameBoard_Step_2(CInstance* self, CInstance* other);
void kzl_Object_ObjGameBoard_Draw_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGameBoard_Draw_73(CInstance* self, CInstance* other);
// Destroy, Room End and Game End alike.
void kzl_Object_ObjGameBoard_Destroy_0(CInstance* self, CInstance* other);
