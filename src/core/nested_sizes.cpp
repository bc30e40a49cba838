/*
 * Remembers sizes while a walk opens and closes containers: Enter and Leave must pair up like a
 * stack, and the cuts reported between them decide whether Leave keeps a size and for which depth.
 */
#include "core/nested_sizes.h"

#include <algorithm>

std::optional<int64_t> NestedSizes::Find(const void* container, int32_t depth) const {
    for (const Key key : {Key{container, -1}, Key{container, depth}}) {
        if (const auto found = m_sizes.find(key); found != m_sizes.end()) return found->second;
    }
    return std::nullopt;
}

void NestedSizes::Enter(const void* container) { m_open.push_back(container); }

void NestedSizes::MetOnPath(const void* container) {
    if (!m_open.empty() && m_open.back() == container) return;
    m_pathBound = m_open.size();
}

void NestedSizes::MetDepthLimit() { m_depthBound = m_open.size(); }

void NestedSizes::Leave(int64_t size, int32_t depth) {
    const void* container = m_open.back();
    m_open.pop_back();
    const size_t index = m_open.size();
    const bool pathBound = index < m_pathBound;
    const bool depthBound = index < m_depthBound;
    // The cut still counts for the containers left open: with a and b open and a met again, the
    // bound goes 2, 1, 0 and neither size is kept.
    m_pathBound = std::min(m_pathBound, index);
    m_depthBound = std::min(m_depthBound, index);
    if (pathBound) return;
    m_sizes.emplace(Key{container, depthBound ? depth : -1}, size);
}
