// The walk over the instances a target names: -1 self, -2 other, -3 every instance of the room's active list, an
// instance id (above 99999), or an object index (its instances and its descendants', then the instances whose
// object or activation changed during this step, then, when asked, the deactivated ones). The iterator does not
// look at flags: callers skip marked or deactivated instances as they need.
//
//     InstanceIterator it;
//     it.Init(target, self, other, false);
//     for (CInstance* i = it.Current(); i != nullptr; it.Next(), i = it.Current()) { ... }
//
// The iterator holds a node of an object's list between its steps: a walk that runs game code at an instance walks
// an InstanceSelection instead.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class CObject;
struct ObjectInstanceNode;

class InstanceIterator {
public:
    void Init(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated);
    CInstance* Current();
    void Next();

private:
    enum class State { Done, Single, All, ObjectList, PendingChanges, PendingActivations, Deactivated };

    void EnterPending(State state);

    ObjectInstanceNode* m_node = nullptr;
    CInstance* m_all = nullptr;
    CInstance* m_deactivated = nullptr;
    CObject* m_object = nullptr;
    CInstance* m_single = nullptr;
    int32_t m_target = 0;
    State m_state = State::Done;
    int32_t m_index = 0;
    bool m_includeDeactivated = false;
};

// The instances the iterator yields for a target (without the deactivated list, whatever their flags), all taken
// before the first is visited, as `with` takes them. Game code run at an instance (its events, or the animation
// events a skeleton's pose raises) may change the lists the iterator follows: a parent change frees their nodes, and
// an instance made, changed or activated joins them. The walk visits what the target named when it began. The
// instances stay valid (deletion waits for the end of the step stage); the walk checks each one's flags when its
// turn comes.
//
//     for (CInstance* i : InstanceSelection(target, self, other)) { ... }
class InstanceSelection {
public:
    InstanceSelection(int32_t target, CInstance* self, CInstance* other);
    CInstance* const* begin() const { return m_many.empty() ? &m_one : m_many.data(); }
    CInstance* const* end() const {
        return m_many.empty() ? &m_one + (m_one != nullptr) : m_many.data() + m_many.size();
    }

private:
    CInstance* m_one = nullptr;      // the first instance: a target of one needs no list
    std::vector<CInstance*> m_many;  // every instance, once there is a second
};
