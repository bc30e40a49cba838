// Stand-ins for the HUD's scripts that other areas already call (inventory tokens), each under the script's own name
// and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// InventoryConsumeToken(index): uses the inventory token of that place, run by the token. Answers 0 and uses
// nothing.
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);

// InventoryAddToken(sprite, power-up kind, duration, colour): puts a power-up's token into the player's inventory.
// Answers 0 and adds nothing.
TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
