// The two minimaps of a level in play and a grid overlay for debugging. The player's minimap marks every visible
// unit of view 0 on a backdrop near the bottom of the screen, coloured by its relation to the player's animal; the
// same pass recounts the visible enemies, predators and prey on the player's animal and lets units near it call
// out, whether the map is shown or not. All drawing is placed relative to view 0, so it stays put as the view
// scrolls.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// DisplayRoomMiniMap(): as the board, with PlayerInst live. Moving units blink; exits are crosses, ponds squares,
// units at their nest black outlines. Answers 0.
TaggedValue& kzl_Script_DisplayRoomMiniMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// DisplayDebugMiniMap(): the whole level at a sixteenth of its width and a tenth of its height in a strip across
// the view, with the section borders, one mark per unit and dashed lines round the section and the stage.
// Answers 0.
TaggedValue& kzl_Script_DisplayDebugMiniMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// PlotGrid(grid): the grid's cells as outlined 32-pixel squares over the view, each labelled with its column and
// row; only the grid's size is read. Answers 0.
TaggedValue& kzl_Script_PlotGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
