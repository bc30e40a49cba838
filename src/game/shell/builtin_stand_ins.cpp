/*
 * Answers instance_exists by starting a with over the target and reporting whether it has anything
 * to visit.
 */
#include "game/shell/builtin_stand_ins.h"

#include "core/builtin_function.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"
#include "core/with_iteration.h"

namespace {

void InstanceExists(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    WithIterator it;
    const bool found = With_Begin(&it, &self, &other, Value_GetInt32(&args[0])) > 0;
    // Runs even when nothing was found, so that With_Begin has its match.
    With_End(&it, &self, &other);
    Value_InitBool(&result, found);
}

}  // namespace

void StandInMissingBuiltins() {
    int32_t id;
    if (!Function_Find("instance_exists", id)) Function_Add("instance_exists", InstanceExists, 1);
}
