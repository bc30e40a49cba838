// The older interface's eight numbered backgrounds and its background colour, kept on layers of their own: each
// background in use lives alone on a layer named for its slot and whether it is a foreground, the colour on one
// colour layer. Every build of a slot lays all these layers out again around the room's other layers:
// foregrounds in front of them, backgrounds behind, the colour behind everything.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (slot) -> [element, layer, foreground flag]; makes an invisible default background for a slot without a layer.
TaggedValue& kzl_Script___background_get_element(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
// (slot or -1 for the colour, visible, foreground, sprite, x, y, htiled, vtiled, xscale, yscale, stretch, hspeed,
// vspeed, blend, alpha) -> [element, layer]; replaces the slot's layer by a new one.
TaggedValue& kzl_Script___background_set_element(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
// () -> [element, layer] of the colour layer, made black and invisible when there is none.
TaggedValue& kzl_Script___background_get_colour_element(CInstance* self, CInstance* other, TaggedValue& result,
                                                        int argc, TaggedValue** args);
