/*
 * Stores particle types in a function-local static table and edits them by index. ParticleType_Get
 * is the one bounds and empty-slot check, and the setters, clear and destroy go through it, so a
 * bad handle makes them do nothing. Destroying leaves a null in the slot, which creation looks for
 * before it grows the table.
 */
#include "particles/particle_type.h"

#include <memory>
#include <vector>

#include "core/resource_hold.h"

namespace {

std::vector<std::unique_ptr<ParticleType>>& Types() {
    static std::vector<std::unique_ptr<ParticleType>> types;
    return types;
}

}  // namespace

int32_t ParticleType_Create() {
    auto& types = Types();
    // The lowest empty slot wins: with slots 0 and 2 in use and 1 empty, the new type gets 1.
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] == nullptr) {
            types[i] = std::make_unique<ParticleType>();
            return static_cast<int32_t>(i);
        }
    }
    types.push_back(std::make_unique<ParticleType>());
    return static_cast<int32_t>(types.size()) - 1;
}

ParticleType* ParticleType_Get(int32_t index) {
    auto& types = Types();
    return index >= 0 && index < static_cast<int32_t>(types.size()) ? types[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

// The slot names nothing from now on; the record is released once nothing holds resources.
void ParticleType_Destroy(int32_t index) {
    // release() nulls the slot without freeing the record, which passes to the retire call.
    if (ParticleType_Get(index) != nullptr) Resource_RetireDeleted(Types()[static_cast<size_t>(index)].release());
}

bool ParticleType_Exists(int32_t index) { return ParticleType_Get(index) != nullptr; }

void ParticleType_Clear(int32_t index) {
    ParticleType* type = ParticleType_Get(index);
    if (type == nullptr) return;
    // Saved first because the assignment below resets every field.
    const bool additive = type->additive;
    *type = ParticleType();
    type->additive = additive;
}

int32_t ParticleType_CountExisting() {
    int32_t count = 0;
    for (const auto& type : Types()) count += type != nullptr;
    return count;
}

void ParticleType_FreeAll() {
    // Each type is retired before the table is emptied, so clear() drops just null slots and
    // numbering starts at 0 again.
    for (int32_t index = 0; index < static_cast<int32_t>(Types().size()); ++index) ParticleType_Destroy(index);
    Types().clear();
}

void ParticleType_SetShape(int32_t index, int32_t shape) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->shape = shape;
        type->sprite = -1;
    }
}

void ParticleType_SetSize(int32_t index, float minimum, float maximum, float increment, float wiggle) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->sizeMin = minimum;
        type->sizeMax = maximum;
        type->sizeIncrement = increment;
        type->sizeWiggle = wiggle;
    }
}

void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2) {
    if (ParticleType* type = ParticleType_Get(index)) {
        type->colourMode = 1;
        type->colours[0] = colour1;
        type->colours[1] = colour2;
    }
}
