// Resources destroyed while something holds them.
//
// Game code runs in the middle of built-ins: a query's pose events, a struct's toString read as a text argument, a
// Create or Destroy event. What that code destroys may be what the built-in holds, and what it then makes may be
// given the freed handle. So every resource table ends a resource the same way: the table stops naming it at once
// and hands the record to Resource_Retire, which releases it (its memory and what it holds of the system) at once
// when nothing holds resources, and otherwise when the outermost hold ends. Every built-in call is a hold (the
// dispatcher opens one); so is every pass of the runner that keeps a resource across the game code it runs.
//
// Within a hold, no record is released, so no new record can take a held one's address: a built-in that uses a
// resource after anything that can run game code keeps a HeldResource, which answers the very record it was given
// while its handle still names it, and nothing once it went, even when another resource took the handle.
#pragma once

#include <cstdint>

#include "core/gc_collector.h"

namespace resource_hold_detail {
inline int32_t depth = 0;
// Records retired within a hold are waiting for its end.
inline bool pending = false;
// Counts the releases: a record's address may be given again only after one.
inline uint64_t releases = 0;
void ReleaseRetired();
}  // namespace resource_hold_detail

// A hold for the life of the scope. Holds nest; the outermost one's end releases what was retired meanwhile.
class ResourceHold {
public:
    ResourceHold() { ++resource_hold_detail::depth; }
    ~ResourceHold() {
        if (--resource_hold_detail::depth == 0 && resource_hold_detail::pending) [[unlikely]] {
            resource_hold_detail::ReleaseRetired();
        }
    }
    ResourceHold(const ResourceHold&) = delete;
    ResourceHold& operator=(const ResourceHold&) = delete;
};

inline bool Resource_Held() { return resource_hold_detail::depth > 0; }

// Releases values a retired record holds that may reach objects: the collector keeps them alive until the release.
using RetiredValueWalker = void (*)(const void* record, GCValueVisitor visit, void* context);

// Ends a record that its table no longer names: release(record) runs at once outside any hold, else when the
// outermost hold ends (in the order the records were retired). Game code that a release runs is a hold of its own.
void Resource_Retire(void* record, void (*release)(void*), RetiredValueWalker walkValues = nullptr);

// The same for a record that its table owns through new: the release deletes it.
template <class T>
void Resource_RetireDeleted(T* record, RetiredValueWalker walkValues = nullptr) {
    if (record == nullptr) return;
    Resource_Retire(record, [](void* retired) { delete static_cast<T*>(retired); }, walkValues);
}

// Whether records are waiting for the outermost hold's end.
inline bool Resource_RetiredWaiting() { return resource_hold_detail::pending; }

// What a holder keeps of a resource it uses after game code may have run: the handle and the record it named.
// Kept only within a hold; one that outlives a release answers nothing.
template <class T>
class HeldResource {
public:
    HeldResource() = default;
    HeldResource(int32_t handle, T* record)
        : m_handle(handle), m_record(record), m_releases(resource_hold_detail::releases) {}

    int32_t Handle() const { return m_handle; }

    // The record while find(handle) still gives it; null once it went. find is the table's look-up by handle.
    template <class Find>
    T* Live(Find&& find) const {
        if (m_record == nullptr || m_releases != resource_hold_detail::releases) return nullptr;
        return find(m_handle) == m_record ? m_record : nullptr;
    }

private:
    int32_t m_handle = -1;
    T* m_record = nullptr;
    uint64_t m_releases = 0;
};
