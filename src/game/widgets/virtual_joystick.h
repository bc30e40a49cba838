// The on-screen joystick: a circle on the GUI layer that a finger or the mouse (devices 0 to 4) grabs and drags.
// Every stick is one row of the global table VJArr, seventeen numeric columns: the axes, radius, centre, active,
// held and device, the direction in radians, the square-gate flag, the circular deviation, the two sprites (-4 for
// none: circles are drawn) and the one-step pressed and released flags. Each script takes the stick number first
// and checks nothing: a stick without a row raises the runtime's array error. vstick_init replaces the whole table,
// so only the stick it sets up exists afterwards. The main controller sets stick 0 up, steps it in its begin step
// and resets it when the game ends; the custom cursor draws it during play.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// vstick_init(stick, x, y, radius, square, back sprite, front sprite): a new table holding this stick, idle.
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// Once a step: the pressed and released flags, a grab by any device pressing inside, the axes from the holder.
TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// From a draw event: the back, the knob and the marker square, relative to view 0; the draw alpha ends at 1.
TaggedValue& kzl_Script_vstick_draw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// VJArr becomes 0: every stick is gone.
TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// The getters answer a copy of one cell; direction and deviation are worked out from theirs.
TaggedValue& kzl_Script_vstick_get_xaxis(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_yaxis(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_radius(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_active(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_vstick_check(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// Degrees, counter-clockwise from the right, 90 straight up; kept after the stick is let go.
TaggedValue& kzl_Script_vstick_get_direction(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// The circular deflection, 0 to 1, also under the square gate.
TaggedValue& kzl_Script_vstick_get_deviation(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_backsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_vstick_get_frontsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_vstick_check_pressed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_vstick_check_released(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);

// The setters store their value unchanged; a new centre or radius counts from the next step and drawing.
TaggedValue& kzl_Script_vstick_set_active(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_vstick_set_radius(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_vstick_set_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_vstick_set_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_vstick_set_backsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_vstick_set_frontsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
