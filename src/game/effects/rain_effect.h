// The timed weather of a level (rain, storm, snow, cave drips, volcanic ash), played by one weather object from its
// set-up in the first running step: a start cue, drops that fall across the view as textured streaks and splash, an
// ambient loop, the units' wet state for the wet kinds, a thinning over the last ten seconds and the end. The drops
// live in one flat array of x and y and are moved and drawn in one pass of the Draw event.
#pragma once

#include "core/code_link.h"
#include "core/instance.h"
#include "core/tagged_value.h"

void kzl_Object_ObjFXRain_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjFXRain_Create_0(CInstance* self, CInstance* other);
// The set-up, the hold while paused, the thinning and thunder, and the move to the top middle of the view.
void kzl_Object_ObjFXRain_Step_0(CInstance* self, CInstance* other);
// The start cue, the first drops and the end.
void kzl_Object_ObjFXRain_Alarm_0(CInstance* self, CInstance* other);
void kzl_Object_ObjFXRain_Alarm_1(CInstance* self, CInstance* other);
void kzl_Object_ObjFXRain_Alarm_2(CInstance* self, CInstance* other);
void kzl_Object_ObjFXRain_Draw_0(CInstance* self, CInstance* other);
// Dry weather again, the sound stopped and the splashes' particle system and type released.
void kzl_Object_ObjFXRain_Destroy_0(CInstance* self, CInstance* other);

// rain_set_drop_count(count): every weather object gets count drops, clamped to 0 .. 1000; new drops appear in the
// band above the object, fewer are no longer moved or drawn. Answers nothing.
TaggedValue& kzl_Script_rain_set_drop_count(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
