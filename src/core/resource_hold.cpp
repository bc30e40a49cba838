#include "core/resource_hold.h"

#include <vector>

namespace {

struct RetiredRecord {
    void* record;
    void (*release)(void*);
    RetiredValueWalker walkValues;
};

std::vector<RetiredRecord> g_retired;

// A retired record's values stay roots until it is released: a holder may still read them.
void VisitRetiredValues(GCValueVisitor visit, void* context) {
    for (const RetiredRecord& retired : g_retired) {
        if (retired.walkValues != nullptr) retired.walkValues(retired.record, visit, context);
    }
}

[[maybe_unused]] const bool g_rootsRegistered = (GC_AddRootWalker(VisitRetiredValues), true);

}  // namespace

namespace resource_hold_detail {

void ReleaseRetired() {
    // A release may run game code (a dispose) that retires more, or ends a hold of its own: each batch is taken out
    // of the list before any of it is released.
    while (!g_retired.empty() && depth == 0) {
        std::vector<RetiredRecord> batch;
        batch.swap(g_retired);
        pending = false;
        ++releases;
        for (const RetiredRecord& retired : batch) retired.release(retired.record);
    }
    pending = !g_retired.empty();
}

}  // namespace resource_hold_detail

void Resource_Retire(void* record, void (*release)(void*), RetiredValueWalker walkValues) {
    if (record == nullptr) return;
    if (resource_hold_detail::depth == 0) {
        ++resource_hold_detail::releases;
        release(record);
        return;
    }
    g_retired.push_back(RetiredRecord{record, release, walkValues});
    resource_hold_detail::pending = true;
}
