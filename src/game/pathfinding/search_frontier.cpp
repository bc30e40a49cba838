/*
 * Sends each operation to a priority queue or a plain queue, whichever the constructor created.
 * The choice is a const member fixed at construction, so a handle never reaches the calls of the
 * other kind.
 */
#include "game/pathfinding/search_frontier.h"

#include "game/game_builtins.h"

namespace path_search {

Frontier::Frontier(kzl::Scope& s, bool byPriority)
    : m_s(s), m_byPriority(byPriority), m_handle(byPriority ? fn::ds_priority_create(s) : fn::ds_queue_create(s)) {}

// Queues and priority queues have separate destroy calls, so the flag picks the matching one.
Frontier::~Frontier() {
    if (m_byPriority) {
        fn::ds_priority_destroy(m_s, m_handle);
    } else {
        fn::ds_queue_destroy(m_s, m_handle);
    }
}

void Frontier::Add(const kzl::Value& entry, const kzl::Value& priority) {
    if (m_byPriority) {
        fn::ds_priority_add(m_s, m_handle, entry, priority);
    } else {
        fn::ds_queue_enqueue(m_s, m_handle, entry);
    }
}

kzl::Value Frontier::Take() {
    return m_byPriority ? fn::ds_priority_delete_min(m_s, m_handle) : fn::ds_queue_dequeue(m_s, m_handle);
}

bool Frontier::Empty() {
    return static_cast<bool>(m_byPriority ? fn::ds_priority_empty(m_s, m_handle) : fn::ds_queue_empty(m_s, m_handle));
}

}  // namespace path_search
