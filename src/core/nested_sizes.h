// The sizes a writer measures for the containers (arrays, structures, script objects) it meets in one value, so that
// a container held by many cells is measured once: a chain of k arrays, each holding the next one twice, writes 2^k
// cells but is measured in k steps, and a writer can refuse a text too long to hold before it writes any of it.
//
// The text formats have no references, so a container is written in full wherever it is held, and the same one
// always writes the same text, except where the writer cuts its walk short: at a container met again on the path
// that led to it, or at the writer's depth limit. A size is therefore kept only where it cannot depend on the path:
// when nothing below the container was cut as met again on the path (a container held directly in its own cells
// does not count: it is cut there wherever it is written), and for the depth it was met at alone when something
// below it was cut at the depth limit. Anything else is walked again where it is met, as the writer walks it.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class NestedSizes {
public:
    // The size kept for the container, met with depth containers above it; none when it is to be walked.
    std::optional<int64_t> Find(const void* container, int32_t depth) const;
    // The walk goes into the container.
    void Enter(const void* container);
    // The walk of the innermost container entered met this one on its path and wrote it cut short.
    void MetOnPath(const void* container);
    // The walk of the innermost container entered stopped at the writer's depth limit.
    void MetDepthLimit();
    // The walk leaves the innermost container, met with depth containers above it, whose text took size bytes.
    void Leave(int64_t size, int32_t depth);

private:
    struct Key {
        const void* container;
        int32_t depth;  // -1: the size holds at any depth
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.container) ^ (static_cast<size_t>(k.depth) * 0x9E3779B97F4A7C15u);
        }
    };

    std::vector<const void*> m_open;
    // The containers m_open[0 .. n) of these counts hold, somewhere below them, a cut of that kind.
    size_t m_pathBound = 0;
    size_t m_depthBound = 0;
    std::unordered_map<Key, int64_t, KeyHash> m_sizes;
};
