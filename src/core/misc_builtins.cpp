// The alarm built-ins of the miscellaneous group.
#include <array>

#include "core/builtin_group.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"

namespace {

// A number outside 0 to 11 (negatives too) answers -1, and so does a call with no instance.
void alarm_get(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t n = QBGI32(args, 0);
    Value_InitReal(&result, Self_Instance(self) != nullptr ? CInstance_GetAlarm(self, n) : -1);
}

// A number outside 0 to 11 changes nothing; neither does a call with no instance.
void alarm_set(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    const int32_t n = QBGI32(args, 0);
    const int32_t value = QBGI32(args, 1);
    if (Self_Instance(self) != nullptr && static_cast<uint32_t>(n) < INSTANCE_ALARM_COUNT) self->alarms[n] = value;
}

constexpr std::array kAlarmBuiltins = {
    BuiltinSpec{"alarm_set", alarm_set, 2},
    BuiltinSpec{"alarm_get", alarm_get, 1},
};

}  // namespace

std::span<const BuiltinSpec> AlarmBuiltins() { return kAlarmBuiltins; }
