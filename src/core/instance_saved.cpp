// The saved-instance record of game saves: a sequence of typed buffer values, then the instance variables in the
// binary value form.

#include <algorithm>

#include "core/console.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/value_binary.h"
#include "core/value_conversion.h"
#include "core/variable_names.h"

namespace {

// Flag bits a record may set. On a layer and in the spatial index describe the running room's bookkeeping, not
// the instance, and keep their current value; bits without a meaning are dropped.
constexpr uint32_t kSavedFlags = INSTANCE_MARKED | INSTANCE_DEACTIVATED | INSTANCE_CREATED | INSTANCE_BBOX_STALE |
                                 INSTANCE_VISIBLE | INSTANCE_SOLID | INSTANCE_PERSISTENT | INSTANCE_DESTROY_STARTED |
                                 INSTANCE_CARRIED | INSTANCE_PRECISE_MASK | INSTANCE_TIMELINE_RUNNING |
                                 INSTANCE_TIMELINE_LOOP | INSTANCE_PLAIN_DRAW;

// A serialised value takes at least its 4-byte kind word.
constexpr int32_t kMinimumValueBytes = 4;

// Every number travels as a real, whatever its stored type: a double holds each int32, uint32 and
// float exactly, so nothing is lost on the way to the stream.
void Put(IBuffer* stream, int32_t type, double number) {
    TaggedValue v;
    Value_InitReal(&v, number);
    stream->Write(type, &v);
}

void PutS32(IBuffer* stream, int32_t n) { Put(stream, eBuffer_S32, n); }
void PutU32(IBuffer* stream, uint32_t n) { Put(stream, eBuffer_U32, n); }
void PutF32(IBuffer* stream, float f) { Put(stream, eBuffer_F32, f); }

// Reads the record's numbers in order; after the first one that is missing every later read gives 0 and the
// reader stays failed.
class RecordReader {
public:
    explicit RecordReader(IBuffer* stream) : m_stream(stream) {}

    bool Ok() const { return m_ok; }
    IBuffer* Stream() const { return m_stream; }

    int32_t S32() { return Real_TruncateInt32(Number(eBuffer_S32)); }
    // Goes through 64 bits because values from 0x80000000 up do not fit an int32.
    uint32_t U32() { return static_cast<uint32_t>(Real_TruncateInt64(Number(eBuffer_U32))); }
    float F32() { return static_cast<float>(Number(eBuffer_F32)); }

private:
    double Number(int32_t type) {
        if (!m_ok) return 0.0;
        TaggedValue v;
        Value_InitUndefined(&v);
        // A buffer reads integers back as int32 or int64 values; other typed streams give reals.
        const bool read = m_stream->Read(type, &v) == 0;
        const uint32_t kind = v.kind & VALUE_KIND_MASK;
        if (!read || (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64)) {
            // A value of another kind, such as a string, may own storage and has to be released;
            // the numbers returned below own none.
            Value_Release(&v);
            m_ok = false;
            return 0.0;
        }
        return Value_GetReal(&v);
    }

    IBuffer* m_stream;
    bool m_ok = true;
};

// The sequence here is the format: ReadPathState must take the same fields in the same order and
// types.
void WritePathState(IBuffer* stream, const InstancePathState& s) {
    PutS32(stream, s.pathIndex);
    PutF32(stream, s.pathPosition);
    PutF32(stream, s.pathPositionPrevious);
    PutF32(stream, s.pathSpeed);
    PutF32(stream, s.pathScale);
    PutF32(stream, s.pathOrientation);
    PutS32(stream, s.pathEndAction);
    PutF32(stream, s.pathOriginX);
    PutF32(stream, s.pathOriginY);
    PutS32(stream, s.timelineIndex);
    PutF32(stream, s.timelinePreviousPosition);
    PutF32(stream, s.timelinePosition);
    PutF32(stream, s.timelineSpeed);
}

void ReadPathState(RecordReader& in, InstancePathState* s) {
    s->pathIndex = in.S32();
    // A stored 1.7 becomes 1 and a stored -0.5 becomes 0; the writer puts out the positions
    // unclamped.
    s->pathPosition = std::clamp(in.F32(), 0.0f, 1.0f);
    s->pathPositionPrevious = std::clamp(in.F32(), 0.0f, 1.0f);
    s->pathSpeed = in.F32();
    s->pathScale = in.F32();
    s->pathOrientation = in.F32();
    s->pathEndAction = in.S32();
    s->pathOriginX = in.F32();
    s->pathOriginY = in.F32();
    s->timelineIndex = in.S32();
    s->timelinePreviousPosition = in.F32();
    s->timelinePosition = in.F32();
    s->timelineSpeed = in.F32();
}

// Reads the count and then one value per slot. The record's count decides how many are read, and a
// difference from Variable_InstanceCount only warns.
bool ReadMembers(RecordReader& in, CInstance* instance) {
    const int32_t n = in.S32();
    if (!in.Ok()) return false;
    if (n != Variable_InstanceCount) {
        debugOutputConsole.Output("WARNING! game_load variable mismatch - unpredictable results!");
    }
    // With 40 bytes left at most 10 values can follow, so a damaged count is refused before any
    // slot is touched.
    if (n < 0 || n > in.Stream()->BytesLeft() / kMinimumValueBytes) return false;
    for (int32_t slot = 0; slot < n; ++slot) {
        TaggedValue value;
        // The value is read into a local first, so a failed read leaves the member as it was. The
        // old member value is released before the plain copy takes over the new one's storage.
        if (!Value_Deserialise(&value, in.Stream())) return false;
        TaggedValue* member = ZARaziduRira_GetSlot(instance, slot);
        Value_Release(member);
        *member = value;
    }
    return true;
}

}  // namespace

// Field order and types must match CInstance_ReadSaved exactly, since the record carries no field
// names. False comes only from a slot value that fails to serialise.
bool CInstance_WriteSaved(CInstance* instance, IBuffer* stream) {
    PutS32(stream, instance->id);
    PutU32(stream, instance->flags);
    PutS32(stream, instance->objectIndex);
    PutS32(stream, instance->spriteIndex);
    for (float f : {instance->imageIndex, instance->imageSpeed, instance->imageXscale, instance->imageYscale,
                    instance->imageAngle, instance->imageAlpha}) {
        PutF32(stream, f);
    }
    PutU32(stream, instance->imageBlend);
    PutS32(stream, instance->maskIndex);
    PutF32(stream, instance->depth);
    for (float f : {instance->x, instance->y, instance->xstart, instance->ystart, instance->xprevious,
                    instance->yprevious, instance->direction, instance->speed, instance->friction,
                    instance->gravityDirection, instance->gravity, instance->hspeed, instance->vspeed}) {
        PutF32(stream, f);
    }
    for (int32_t n : {instance->bboxLeft, instance->bboxRight, instance->bboxTop, instance->bboxBottom}) {
        PutS32(stream, n);
    }
    PutS32(stream, (instance->flags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
    for (int32_t alarm : instance->alarms) PutS32(stream, alarm);
    PutS32(stream, instance->pathState != nullptr ? 1 : 0);
    if (instance->pathState != nullptr) WritePathState(stream, *instance->pathState);
    PutS32(stream, instance->layer);
    // Without slots even the count is left out. The reader goes by its own slotCount, not by a
    // mark in the record, when it decides whether to look for one.
    if (instance->slotCount != 0) {
        PutS32(stream, instance->slotCount);
        for (int32_t slot = 0; slot < instance->slotCount; ++slot) {
            // Unset slots are written too, because a value's place in the sequence is its slot
            // number.
            if (!Value_Serialise(ZARaziduRira_GetSlot(instance, slot), stream)) return false;
        }
    }
    return true;
}

// Returns false on a missing number, a depth out of range or a bad slot count or value; the
// instance is then left partly overwritten. With link on, it joins its object's lists unless the
// record marks it deactivated.
bool CInstance_ReadSaved(CInstance* instance, IBuffer* stream, bool link) {
    RecordReader in(stream);
    instance->id = in.S32();
    const uint32_t flags = in.U32();
    const int32_t objectIndex = in.S32();
    if (!in.Ok()) return false;
    instance->flags = (flags & kSavedFlags) | (instance->flags & ~kSavedFlags);
    // Has to follow the flags: binding puts the object's solid and visible settings over the ones
    // just taken from the record.
    Instance_SetObjectIndex(instance, objectIndex, link && (flags & INSTANCE_DEACTIVATED) == 0);
    instance->frameCountCache = -1.0f;

    instance->spriteIndex = in.S32();
    ++Instance_DrawChanges;
    for (float* f : {&instance->imageIndex, &instance->imageSpeed, &instance->imageXscale, &instance->imageYscale,
                     &instance->imageAngle, &instance->imageAlpha}) {
        *f = in.F32();
    }
    instance->imageBlend = in.U32();
    instance->maskIndex = in.S32();
    instance->depth = in.F32();
    // Layers hold 32-bit depths: a depth that is not a number or lies beyond them is damage (the comparisons fail
    // for a NaN).
    if (!(instance->depth >= -2147483648.0f && instance->depth < 2147483648.0f)) return false;
    for (float* f : {&instance->x, &instance->y, &instance->xstart, &instance->ystart, &instance->xprevious,
                     &instance->yprevious, &instance->direction, &instance->speed, &instance->friction,
                     &instance->gravityDirection, &instance->gravity, &instance->hspeed, &instance->vspeed}) {
        *f = in.F32();
    }
    ++Instance_MotionChanges;
    for (int32_t* n : {&instance->bboxLeft, &instance->bboxRight, &instance->bboxTop, &instance->bboxBottom}) {
        *n = in.S32();
    }
    // Comes after the binding above, which may have set the bit from the object, so that the
    // record has the last word.
    if (in.S32() != 0) {
        instance->flags |= INSTANCE_PERSISTENT;
    } else {
        instance->flags &= ~INSTANCE_PERSISTENT;
    }
    for (int32_t& alarm : instance->alarms) alarm = in.S32();
    // Any word but 1 leaves a path state the instance already has untouched; with 1,
    // CInstance_PathState supplies one if there is none.
    if (in.S32() == 1) ReadPathState(in, CInstance_PathState(instance));
    instance->layer = in.S32();
    // Covers every number since objectIndex: once one is missing, the rest read as 0, which passes
    // the depth test above and is caught only here.
    if (!in.Ok()) return false;
    return instance->slotCount == 0 || ReadMembers(in, instance);
}
