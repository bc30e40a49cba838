// ObjRoomScores, the controller of the high-score screen: every player stored in the configuration file (the guest
// and nameless sections left out) ranked by their high score with the selected animal, best first, the first three
// with a medal when they scored; beside the table the current player's total points and a picture of the animal.
// The table is read from the file on disk when the screen opens. The OK button, Escape and the confirm input go back
// to the main menu.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomScores_PreCreate_0(CInstance* self, CInstance* other);
// A section whose stored list has no score for the animal (no list, a text that does not decode, a shorter array)
// is listed with 0.
void kzl_Object_ObjRoomScores_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomScores_Step_0(CInstance* self, CInstance* other);
