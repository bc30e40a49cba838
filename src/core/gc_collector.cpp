#include "core/gc_collector.h"

#include <algorithm>
#include <vector>

#include "core/debug_console.h"
#include "core/debug_switches.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/gc_thread.h"
#include "core/instance.h"
#include "core/object_base.h"
#include "core/object_registry.h"
#include "core/script_object_services.h"
#include "core/script_ref.h"
#include "core/timing.h"
#include "core/value_array.h"

namespace {

constexpr int32_t kAllGenerations = 4;
constexpr int32_t kMaxRootWalkers = 4;

GCRootWalker g_rootWalkers[kMaxRootWalkers] = {};
int32_t g_rootWalkerCount = 0;

// The multithreaded mode, taken from the "MultithreadGCOn" switch at the start of each collection.
bool g_multithreaded = true;

// One marking pass: the bitmap of marked registry slots, the generation being traced (4: all) and the objects
// marked but not yet traced. Marking keeps its own stack, so long chains of objects cannot overflow the call stack.
struct Marker {
    std::vector<uint32_t> bitmap;
    int32_t bitCount = 0;
    int32_t generation = kAllGenerations;
    int32_t marked = 0;
    std::vector<ZARaziduRira*> toTrace;

    void Reset(int32_t markingGeneration) {
        const int32_t capacity = ObjectRegistry_Get().capacity;
        bitmap.assign(static_cast<size_t>(capacity + 31) / 32, 0u);
        bitCount = capacity;
        generation = markingGeneration;
        marked = 0;
        toTrace.clear();
    }
    bool IsMarked(int32_t slot) const {
        return slot >= bitCount || (bitmap[static_cast<size_t>(slot) >> 5] & (1u << (slot & 31))) != 0;
    }
};

Marker g_marker;

void MarkObject(Marker& m, ZARaziduRira* object, bool force) {
    if (!force && object->generation > m.generation) return;
    if (object->markStamp == GC_CollectionCount) return;
    object->markStamp = GC_CollectionCount;
    ++m.marked;
    object->objectFlags &= ~OBJECT_FLAG_DISPOSED;
    const int32_t slot = object->registrySlot;
    if (slot >= 0 && slot < m.bitCount) m.bitmap[static_cast<size_t>(slot) >> 5] |= 1u << (slot & 31);
    m.toTrace.push_back(object);
}

void MarkArray(Marker& m, ValueArray* array);

void MarkValue(Marker& m, const TaggedValue* v) {
    const uint32_t kind = v->kind & VALUE_KIND_MASK;
    if (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) {
        if (v->obj != nullptr) MarkObject(m, v->obj, false);
    } else if (kind == VALUE_ARRAY) {
        MarkArray(m, v->arr);
    }
}

// Arrays hold objects too; an array met again in this collection (shared, or nested in itself) is not walked again.
void MarkArray(Marker& m, ValueArray* array) {
    if (array == nullptr || array->gcStamp == GC_CollectionCount) return;
    array->gcStamp = GC_CollectionCount;
    for (int32_t i = 0; i < array->rowCount; ++i) {
        const ValueArrayRow& row = array->rows[i];
        for (int32_t j = 0; j < row.length; ++j) MarkValue(m, &row.cells[j]);
    }
}

void Trace(Marker& m, ZARaziduRira* object) {
    if (object->objectKind == OBJECT_KIND_FUNCTION) {
        auto* function = static_cast<CScriptRef*>(object);
        MarkValue(m, &function->boundValues[0]);
        MarkValue(m, &function->boundValues[1]);
    }
    if (object->prototype != nullptr) MarkObject(m, object->prototype, false);
    if (object->members != nullptr) {
        int32_t position = 0;
        int32_t visited = 0;
        while (MemberMapEntry* e = MemberMap_Iterate(object->members, &position, &visited)) MarkValue(m, e->value);
    }
    if (object->slots != nullptr) {
        for (int32_t i = 0; i < object->slotCount; ++i) MarkValue(m, &object->slots[i]);
    }
}

void Drain(Marker& m) {
    while (!m.toTrace.empty()) {
        ZARaziduRira* object = m.toTrace.back();
        m.toTrace.pop_back();
        Trace(m, object);
    }
}

void MarkFrom(Marker& m, ZARaziduRira* root) {
    MarkObject(m, root, true);
    Drain(m);
}

void ForEachLiveInstance(void (*visit)(ZARaziduRira* instance, void* context), void* context) {
    InstanceLinkNode* head = &Instance_LiveRing.head;
    for (InstanceLinkNode* node = head->next; node != head; node = node->next) visit(node->owner, context);
}

void WalkDataStructures(GCValueVisitor visit, void* context) {
    for (int32_t i = 0; i < g_rootWalkerCount; ++i) g_rootWalkers[i](visit, context);
}

void TakeBackThreadResults() {
    if (!g_multithreaded) return;
    GC_WaitForThread();
    GC_ReturnFreeLists();
}

void GatherRoots(GCGeneration* record) {
    ForEachLiveInstance(
        [](ZARaziduRira* instance, void* context) {
            GC_WorkList_Push(static_cast<GCGeneration*>(context), instance, true);
        },
        record);
    WalkDataStructures(
        [](const TaggedValue* v, void* context) { GC_GatherValue(v, static_cast<GCGeneration*>(context)); }, record);
}

// The slot range of generations 0 to generation, inside the bitmap.
void SweepRange(int32_t generation, const Marker& m, int32_t* lowest, int32_t* highest) {
    *lowest = 0x7FFFFFFF;
    *highest = -1;
    for (int32_t g = 0; g <= generation; ++g) {
        *lowest = std::min(*lowest, GC_GenerationBounds[g].lowest);
        *highest = std::max(*highest, GC_GenerationBounds[g].highest);
    }
    *highest = std::min(*highest, m.bitCount - 1);
}

// Instances in a room, kept or carried are destroyed by their rooms and at shut-down; a retired one (destroyed
// while values may still hold it) is the collector's.
bool LiveInstance(const ZARaziduRira* object) {
    return object->objectKind == OBJECT_KIND_INSTANCE &&
           (static_cast<const CInstance*>(object)->flags & INSTANCE_RETIRED) == 0;
}

// A registered object this collection may free: unmarked, of a collected generation, not a live instance and not
// made during this collection by a dispose call.
ZARaziduRira* DeadObject(const Marker& m, int32_t slot, int32_t generation) {
    if (m.IsMarked(slot)) return nullptr;
    ZARaziduRira* object = ObjectRegistry_Get().slots[slot];
    if (object == nullptr || object->generation > generation || LiveInstance(object) ||
        object->birthStamp == GC_CollectionCount) {
        return nullptr;
    }
    return object;
}

// Frees an object on this thread: a retired instance is deleted (instances never go on the free lists).
void ReleaseNow(ZARaziduRira* object) {
    if (object->objectKind == OBJECT_KIND_INSTANCE) {
        delete static_cast<CInstance*>(object);
    } else {
        ZARaziduRira_Release(object, false);
    }
}

// Dead objects with a callable "dispose" not yet called: they and everything they reach are kept for this
// collection before anything is freed, so the dispose code never meets a freed object; then each is called once.
// A later collection that finds the object dead again frees it.
int32_t CallDisposers(Marker& m, int32_t generation, int32_t lowest, int32_t highest) {
    std::vector<ZARaziduRira*> disposing;
    std::vector<TaggedValue> functions;
    for (int32_t slot = lowest; slot <= highest; ++slot) {
        ZARaziduRira* object = DeadObject(m, slot, generation);
        if (object == nullptr) continue;
        TaggedValue dispose = ZARaziduRira_FindDispose(object);
        if (dispose.kind == VALUE_UNSET) continue;
        disposing.push_back(object);
        functions.push_back(dispose);
    }
    for (ZARaziduRira* object : disposing) MarkFrom(m, object);
    for (size_t i = 0; i < disposing.size(); ++i) {
        ZARaziduRira* object = disposing[i];
        object->objectFlags |= OBJECT_FLAG_DISPOSED;
        TaggedValue result;
        Value_InitUndefined(&result);
        JS_CallIfFunction(object, object, &result, &functions[i], 0, nullptr);
        Value_Release(&result);
        Value_Release(&functions[i]);
    }
    return static_cast<int32_t>(disposing.size());
}

// Frees the dead objects: a function object, or any object while the multithreaded mode is off, is released at
// once; the others are unregistered and handed to the thread. Their dispose calls were made by CallDisposers.
void SweepGenerations(int32_t generation, Marker& m, int32_t registeredAtStart) {
    int32_t lowest = 0;
    int32_t highest = -1;
    SweepRange(generation, m, &lowest, &highest);
    GCGeneration& record = GC_Generations[generation];
    record.lastFreed += CallDisposers(m, generation, lowest, highest);
    GC_DisposeOnRelease = false;
    int32_t remaining = registeredAtStart;
    for (int32_t slot = lowest; slot <= highest && remaining > 0; ++slot) {
        if ((slot & 31) == 0 && slot + 31 <= highest && m.bitmap[static_cast<size_t>(slot) >> 5] == 0xFFFFFFFFu) {
            remaining -= 32;
            slot += 31;
            continue;
        }
        if (m.IsMarked(slot) || ObjectRegistry_Get().slots[slot] != nullptr) --remaining;
        ZARaziduRira* object = DeadObject(m, slot, generation);
        if (object == nullptr) continue;
        if (object->registrySlot != slot) {
            DebugConsole().Output("Entry in wrong slot - entry = %d, actual = %d\n", object->registrySlot, slot);
        }
        GC_ForgetObject(object);
        if (object->objectKind == OBJECT_KIND_FUNCTION || object->objectKind == OBJECT_KIND_INSTANCE ||
            !g_multithreaded) {
            ReleaseNow(object);
        } else {
            ObjectRegistry_Remove(object);
            object->generation = 0;
            GC_HandOver(object);
        }
        ++record.lastFreed;
    }
    GC_DisposeOnRelease = true;
}

// Younger generations' remembered objects move up with their generation.
void PromoteRememberedSets(int32_t generation) {
    for (int32_t k = generation - 2; k >= 0; --k) {
        RememberedSet* from = GC_Generations[k].rememberedSet;
        for (int32_t i = 0; i < from->capacity; ++i) {
            if (from->entries[i].hash != 0) RememberedSet_Add(&GC_Generations[k + 1], from->entries[i].key);
        }
        RememberedSet_Clear(from);
    }
}

// After an older collection: objects below generation - 1 move up one generation, and every object moves down
// to the lowest free slot so young objects stay in low, dense slots.
void CompactRegistry(int32_t generation) {
    for (RegistrySlotBounds& bounds : GC_GenerationBounds) bounds = RegistrySlotBounds{};
    ObjectRegistry_Compact();
    const ObjectRegistry& registry = ObjectRegistry_Get();
    for (int32_t slot = 0; slot < registry.capacity; ++slot) {
        ZARaziduRira* object = registry.slots[slot];
        if (object == nullptr) break;
        if (object->generation < generation - 1) ++object->generation;
        ObjectRegistry_UpdateBounds(&GC_GenerationBounds[object->generation], slot);
    }
}

void RecordStatistics(int32_t generation, int32_t frame, int32_t marked, int32_t maximumAge, int64_t start) {
    GCGeneration& record = GC_Generations[generation];
    if (record.lastFrame == -1) {
        record.baselineLive = marked;
        record.escalationTarget = generation;
    } else if (record.lastFrame + 1 < frame) {
        record.escalationTarget = generation;
        for (int32_t h = generation + 1; h < GC_GENERATION_COUNT; ++h) {
            if (GC_Generations[h].lastFrame <= record.lastFrame) continue;
            record.baselineLive = marked;
            record.freedRatio =
                marked != 0 ? static_cast<float>(record.lastFreed) / static_cast<float>(marked) : 4096.0f;
            record.baselineAge = record.maximumAge;
            record.escalationTarget = h;
        }
    }
    record.maximumAge = maximumAge;
    record.lastFrame = frame;
    record.lastLive = marked;
    record.lastDuration = Timing_GetTime() - start;
}

// How many generations past g the next step goes, from g's statistics.
int32_t Escalation(int32_t g) {
    GCGeneration& record = GC_Generations[g];
    const int32_t b = record.baselineLive;
    const int32_t d = record.lastLive;
    if (b == 0 || d <= 200) return 0;
    int32_t e = 0;
    if (static_cast<float>(d) / static_cast<float>(b) > 2.0f) {
        e = 1;
    } else if (record.freedRatio > 0.0f) {
        const float q = static_cast<float>(record.lastFreed) / static_cast<float>(d);
        if (q < 4.0f && q / record.freedRatio < 0.5f) e = 1;
        record.freedRatio *= 1.1f;
    }
    if (e == 0 && g == 1 && GC_Generations[0].lastDuration > 0 &&
        static_cast<double>(GC_Generations[1].lastDuration) / static_cast<double>(GC_Generations[0].lastDuration) >
            2.0) {
        e = 1;
    }
    if (g < 2 && record.maximumAge > 30) {
        e = 1;
        if (record.escalationTarget > g && record.maximumAge >= record.baselineAge) e = record.escalationTarget - g + 1;
    }
    return std::min(e, 2);
}

}  // namespace

void GC_AddRootWalker(GCRootWalker walker) {
    for (int32_t i = 0; i < g_rootWalkerCount; ++i) {
        if (g_rootWalkers[i] == walker) return;
    }
    if (g_rootWalkerCount < kMaxRootWalkers) g_rootWalkers[g_rootWalkerCount++] = walker;
}

void GC_GameLoad(ZARaziduRira* globalObject) {
    GC_InitGenerations();
    GC_CurrentGeneration = 0;
    GC_FrameNumber = 0;
    if (globalObject == nullptr) return;
    globalObject->generation = 3;
    if (!RunnerHeader_GCEnabled) return;
    ObjectRegistry_UpdateBounds(&GC_GenerationBounds[3], globalObject->registrySlot);
    RememberedSet_Add(&GC_Generations[3], globalObject);
    GC_StartThread();
}

void GC_GatherValue(const TaggedValue* value, GCGeneration* record) {
    const auto push = [](ZARaziduRira* object, void* context) {
        auto* r = static_cast<GCGeneration*>(context);
        GC_WorkList_Push(r, object, object->generation <= r->index);
    };
    const uint32_t kind = value->kind & VALUE_KIND_MASK;
    if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->obj != nullptr) push(value->obj, record);
    if (kind == VALUE_ARRAY) GC_ForEachObjectInArray(value->arr, push, record);
}

void GC_Step() {
    if (!RunnerHeader_GCEnabled) return;
    const int32_t g = GC_CurrentGeneration;
    GC_Collect(g, GC_FrameNumber, true);
    const int32_t e = Escalation(g);
    GC_CurrentGeneration = 0;
    if (e > 0) {
        if (g + e < GC_GENERATION_COUNT) {
            GC_CurrentGeneration = g + e;
        } else {
            GC_Generations[3].baselineLive = GC_Generations[3].lastLive;
        }
    }
    ++GC_FrameNumber;
}

void GC_Collect(int32_t generation, int32_t frame, bool gatherRoots) {
    if (!RunnerHeader_GCEnabled || generation < 0 || generation >= GC_GENERATION_COUNT) return;
    if (GC_Generations[0].rememberedSet == nullptr) GC_InitGenerations();
    ++GC_CollectionCount;
    TakeBackThreadResults();
    g_multithreaded = GC_MultithreadOn;

    const int64_t start = Timing_GetTime();
    const int32_t registeredAtStart = ObjectRegistry_Get().count;
    Marker& m = g_marker;
    m.Reset(generation);
    GCGeneration& record = GC_Generations[generation];
    record.workCount = 0;
    record.lastFreed = 0;
    if (gatherRoots) GatherRoots(&record);

    int32_t maximumAge = 0;
    RememberedSet* remembered = record.rememberedSet;
    for (int32_t i = 0; i < remembered->capacity; ++i) {
        ZARaziduRira* object = remembered->entries[i].key;
        if (remembered->entries[i].hash == 0) continue;
        MarkFrom(m, object);
        if (object->generation == generation) {
            maximumAge = std::max(maximumAge, static_cast<int32_t>(GC_CollectionCount - object->birthStamp));
        }
    }
    for (int32_t i = 0; i < record.workCount; ++i) MarkFrom(m, record.workList[i]);
    m.generation = kAllGenerations;

    SweepGenerations(generation, m, registeredAtStart);
    if (g_multithreaded) GC_SubmitBatch();
    PromoteRememberedSets(generation);
    if (generation >= 2) CompactRegistry(generation);
    RecordStatistics(generation, frame, m.marked, maximumAge, start);
}

bool GC_FullCollect(ZARaziduRira* probe) {
    if (!RunnerHeader_GCEnabled) return false;
    ++GC_CollectionCount;
    Marker m;
    m.Reset(kAllGenerations);
    if (GlobalObject != nullptr) MarkFrom(m, GlobalObject);
    ForEachLiveInstance(
        [](ZARaziduRira* instance, void* context) { MarkFrom(*static_cast<Marker*>(context), instance); }, &m);
    WalkDataStructures(
        [](const TaggedValue* v, void* context) {
            Marker& marker = *static_cast<Marker*>(context);
            const uint32_t kind = v->kind & VALUE_KIND_MASK;
            if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && v->obj != nullptr) MarkObject(marker, v->obj, true);
            if (kind == VALUE_ARRAY) MarkArray(marker, v->arr);
            Drain(marker);
        },
        &m);
    if (probe != nullptr) return probe->registrySlot >= 0 && !m.IsMarked(probe->registrySlot);
    CallDisposers(m, kAllGenerations, 0, m.bitCount - 1);
    GC_DisposeOnRelease = false;
    for (int32_t slot = 0; slot < m.bitCount; ++slot) {
        if (ZARaziduRira* object = DeadObject(m, slot, kAllGenerations)) {
            GC_ForgetObject(object);
            ReleaseNow(object);
        }
    }
    GC_DisposeOnRelease = true;
    return false;
}

void GC_InstanceFlush() {
    if (!RunnerHeader_GCEnabled) return;
    TakeBackThreadResults();
    GC_DisposeOnRelease = false;
    // No value outlives this: instances deleted from here on go at once.
    Instance_ObjectResults = false;
    // Releasing never runs game code here, but keep going until nothing but live instances is left registered.
    for (bool released = true; released;) {
        released = false;
        const ObjectRegistry& registry = ObjectRegistry_Get();
        for (int32_t slot = 0; slot < registry.capacity; ++slot) {
            ZARaziduRira* object = registry.slots[slot];
            if (object == nullptr || LiveInstance(object)) continue;
            ReleaseNow(object);
            released = true;
        }
    }
    GlobalObject = nullptr;
    GC_DisposeOnRelease = true;
}

void GC_Flush() {
    if (!RunnerHeader_GCEnabled) return;
    TakeBackThreadResults();
    GC_StopThread();
    GC_CurrentGeneration = 0;
    GC_FrameNumber = 0;
    for (GCGeneration& record : GC_Generations) GCGeneration_Reset(&record);
}
