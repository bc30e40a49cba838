// ObjSparkle, the sparkle over a used inventory token: an animated sprite that keeps its place on the screen while the
// view scrolls and jumps a few pixels at a fixed rhythm. The jumps left are the global SparkleCountdown, which
// InventoryConsumeToken sets to 5 as it makes the sparkle and which every sparkle's jump takes one from; the first
// alarm that finds none left ends the sparkle.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjSparkle_PreCreate_0(CInstance* self, CInstance* other);
// Layer -10032, a jump every room_speed div 6 steps (0, below 6 steps a second, turns the alarm off for good), the
// animation at 0.4 and the place relative to view 0.
void kzl_Object_ObjSparkle_Create_0(CInstance* self, CInstance* other);
// A jump of 2 or 4 pixels either way on each axis, or the end.
void kzl_Object_ObjSparkle_Alarm_0(CInstance* self, CInstance* other);
// The room place from the screen place.
void kzl_Object_ObjSparkle_Step_0(CInstance* self, CInstance* other);
void kzl_Object_ObjSparkle_Draw_0(CInstance* self, CInstance* other);
