// For tests that read maps the runtime made (asynchronous event maps and the like): every entry as text.
#pragma once

#include <map>
#include <string>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "ds/ds_common.h"
#include "ds/ds_map.h"

namespace services_testing {

using TextMap = std::map<std::string, std::string>;

inline std::string TextOf(const TaggedValue* v) {
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    if (const char* text = Value_GetStringText(&plain)) return text;
    char* text = String_Format(&plain);
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}

// Every key and value of the map as text; empty when there is no such map.
inline TextMap ReadMap(int32_t index) {
    TextMap values;
    NamedMutexLock lock(DsMutex());
    const CDS_Map* map = dsMaps.Find(index);
    if (map == nullptr) return values;
    for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node)) {
        values[TextOf(&node->entry->key)] = TextOf(&node->entry->value);
    }
    return values;
}

}  // namespace services_testing
