/*
 * Walks the instances a target names as a small state machine: Init picks the starting state,
 * Current settles on an instance or returns null at the end, and Next steps past it. For an object
 * index the states run one way, from the object's list through the two pending lists to, on
 * request, the room's deactivated list. Current does the skipping between these, so each Next
 * should follow a Current. InstanceSelection runs the whole walk in its constructor and keeps the
 * pointers.
 */
#include "world/instance_iterator.h"

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/self_instance.h"
#include "world/object.h"
#include "world/room.h"

void InstanceIterator::Init(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated) {
    *this = InstanceIterator{};
    m_target = target;
    m_includeDeactivated = includeDeactivated;
    if (target == -1 || target == -2) {
        m_state = State::Single;
        m_single = Self_Instance(target == -1 ? self : other);
    } else if (target == -3) {
        m_state = State::All;
        m_all = CurrentRoom != nullptr ? CurrentRoom->activeInstances.first : nullptr;
    } else if (target > kMaxObjectIndex) {
        m_state = State::Single;
        // An id that finds no instance leaves m_single null, which Current reports as an empty
        // walk.
        m_single = Instance_FindById(target);
    } else if ((m_object = Object_Find(target)) != nullptr) {
        // When Object_Find gives null, the state stays at Done from the reset above, so an unknown
        // object yields nothing.
        m_node = m_object->instancesWithDescendants.first;
        if (m_node != nullptr && m_node->instance != nullptr) {
            m_state = State::ObjectList;
        } else {
            EnterPending(State::PendingChanges);
        }
    }
}

void InstanceIterator::EnterPending(State state) {
    m_state = state;
    // Both pending lists share this index; left at 3 by the first, it would skip three entries of
    // the second.
    m_index = 0;
    if (state == State::Deactivated) {
        m_deactivated = CurrentRoom != nullptr ? CurrentRoom->deactivatedInstances.first : nullptr;
    }
}

CInstance* InstanceIterator::Current() {
    for (;;) {
        switch (m_state) {
            case State::Done:
                return nullptr;
            case State::Single:
                return m_single;
            case State::All:
                return m_all;
            case State::ObjectList:
                return m_node->instance;
            case State::PendingChanges:
            case State::PendingActivations: {
                const PendingInstanceList& list = m_state == State::PendingChanges ? Instance_ObjectChangeList
                                                                                   : Instance_ActivationChangeList;
                for (; m_index < list.count; ++m_index) {
                    CInstance* pending = list.items[m_index];
                    // The index stays on a match, so repeated calls return the same instance until
                    // Next moves on.
                    if (PendingInstance_JoinsWalk(pending, m_target, &m_object->instancesWithDescendants)) {
                        return pending;
                    }
                }
                if (m_state == State::PendingChanges) {
                    EnterPending(State::PendingActivations);
                } else if (m_includeDeactivated) {
                    EnterPending(State::Deactivated);
                } else {
                    m_state = State::Done;
                }
                // Leaves only the switch: the loop then tries the state just entered.
                break;
            }
            case State::Deactivated:
                for (; m_deactivated != nullptr; m_deactivated = m_deactivated->next) {
                    const CInstance* i = m_deactivated;
                    if (i->objectIndex == m_target || (i->object != nullptr && i->object->IsDescendantOf(m_target))) {
                        return m_deactivated;
                    }
                }
                m_state = State::Done;
                break;
        }
    }
}

void InstanceIterator::Next() {
    switch (m_state) {
        case State::Done:
            break;
        case State::Single:
            // The state stays Single; the null pointer is what ends the walk.
            m_single = nullptr;
            break;
        case State::All:
            if (m_all != nullptr) m_all = m_all->next;
            break;
        case State::ObjectList:
            m_node = m_node->next;
            // Current reads m_node unchecked in ObjectList, so the state must change as soon as
            // the list runs out.
            if (m_node == nullptr || m_node->instance == nullptr) EnterPending(State::PendingChanges);
            break;
        case State::PendingChanges:
        case State::PendingActivations:
            ++m_index;
            break;
        case State::Deactivated:
            if (m_deactivated != nullptr) m_deactivated = m_deactivated->next;
            break;
    }
}

InstanceSelection::InstanceSelection(int32_t target, CInstance* self, CInstance* other) {
    InstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* i = it.Current(); i != nullptr; it.Next(), i = it.Current()) {
        if (m_one == nullptr) {
            m_one = i;
            continue;
        }
        // For A, B, C: A goes to m_one alone, B makes the list {A, B}, and C is appended.
        if (m_many.empty()) m_many.push_back(m_one);
        m_many.push_back(i);
    }
}
