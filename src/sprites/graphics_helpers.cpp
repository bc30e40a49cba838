#include "sprites/graphics_helpers.h"

#include <cmath>
#include <utility>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "sprites/sprite_instance.h"
#include "sprites/sprite_table.h"

bool Sprite_ReadDrawArgs(CInstance* self, TaggedValue* args, CSprite*& sprite, int32_t& subimage) {
    subimage = QBGI32(args, 1);
    if (subimage < 0 && self != nullptr) {
        subimage = static_cast<int32_t>(std::floor(static_cast<double>(CInstance_RescaleImageIndex(self))));
    }
    sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite != nullptr) return true;
    Error_Report("Trying to draw non-existing sprite.", false);
    return false;
}

int32_t ColourGetRed_Direct(int64_t colour) { return static_cast<int32_t>(colour & 0xFF); }
int32_t ColourGetGreen_Direct(int64_t colour) { return static_cast<int32_t>((colour >> 8) & 0xFF); }
int32_t ColourGetBlue_Direct(int64_t colour) { return static_cast<int32_t>((colour >> 16) & 0xFF); }

void NeuQuant_Init(NeuQuant& q, int32_t sampleFactor) {
    q.cycles = 100;
    q.reserved = 3;
    q.background = 2;
    q.usable = 253;
    q.last = 255;
    q.initialRadius = 32;
    q.radiusBiasShift = 6;
    q.radiusBias = 64;
    q.initialBiasedRadius = 2048;
    q.radiusDecrement = 30;
    q.alphaBiasShift = 10;
    q.initialAlpha = 1024;
    q.gamma = 1024.0;
    q.beta = 1.0 / 1024.0;
    q.betaGamma = 1.0;
    q.working[0] = q.working[1] = 0.0;
    if (sampleFactor < 1 || sampleFactor > 30) {
        Error_Raise("Sample must be 1..30");
        return;
    }
    q.sampleFactor = sampleFactor;
}

int32_t GifList_FindFreeSlot() {
    for (size_t i = 0; i < OpenGifs.size(); ++i) {
        if (OpenGifs[i] == nullptr) return static_cast<int32_t>(i);
    }
    const size_t oldCapacity = OpenGifs.size();
    OpenGifs.resize(oldCapacity == 0 ? 1 : oldCapacity * 2, nullptr);
    return static_cast<int32_t>(oldCapacity);
}
