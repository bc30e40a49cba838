// The walk over the instances a target names: -1 self, -2 other, -3 every instance of the room's active list, an
// instance id (above 99999), or an object index (its instances and its descendants', then the instances whose
// object or activation changed during this step, then, when asked, the deactivated ones). The iterator does not
// look at flags: callers skip marked or deactivated instances as they need.
//
//     InstanceIterator it;
//     it.Init(target, self, other, false);
//     for (CInstance* i = it.Current(); i != nullptr; it.Next(), i = it.Current()) { ... }
#pragma once

#include <cstdint>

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
