// The window fitted to the display and the geometry the screens and the level code work with: the window keeps the
// designed view's aspect ratio and is never larger than the view or the display; the view, room and stage
// rectangles are stored for the board; full screen and the room speed are applied.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (force): fits the window when forced or when the display size changed since the last fitting.
TaggedValue& kzl_Script_MainScaleCanvas(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// (left, top, width, height) for each.
TaggedValue& kzl_Script_MainSetDimensionsView(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_MainSetDimensionsRoom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_MainSetDimensionsStage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// (on)
TaggedValue& kzl_Script_MainSetFullScreen(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// ()
TaggedValue& kzl_Script_MainSetRoomCoordinates(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// (speed)
TaggedValue& kzl_Script_MainSetRoomSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
