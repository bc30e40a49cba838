/*
 * Reads the sprite and subimage a draw call names, and takes single channels out of packed
 * colours.
 */
#include "sprites/graphics_helpers.h"

#include <cmath>
#include <utility>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "sprites/sprite_instance.h"
#include "sprites/sprite_table.h"

bool Sprite_ReadDrawArgs(CInstance* self, TaggedValue* args, CSprite*& sprite, int32_t& subimage) {
    subimage = QBGI32(args, 1);
    // Without an instance a negative subimage is passed on as it is. The subimage is settled
    // before the sprite lookup, so it is written even when the answer is false.
    if (subimage < 0 && Self_Instance(self) != nullptr) {
        subimage = Real_TruncateInt32(std::floor(static_cast<double>(CInstance_RescaleImageIndex(self))));
    }
    sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite != nullptr) return true;
    Error_Report("Trying to draw non-existing sprite.", false);
    return false;
}

int32_t ColourGetRed_Direct(int64_t colour) { return static_cast<int32_t>(colour & 0xFF); }
// For 0x123456 the shift gives 0x1234 and the mask leaves 0x34.
int32_t ColourGetGreen_Direct(int64_t colour) { return static_cast<int32_t>((colour >> 8) & 0xFF); }
int32_t ColourGetBlue_Direct(int64_t colour) { return static_cast<int32_t>((colour >> 16) & 0xFF); }

