/*
 * Answers for extension functions with an empty table: the EXTN word list is checked for fit and
 * dropped, lookups find nothing and calls are declined. A static initialiser hands the lookup and
 * the call to the core as its hooks.
 */
#include "services/extension.h"

#include <vector>

#include "core/builtin_function.h"
#include "datafile/game_data_image.h"
#include "datafile/game_data_reader.h"

bool Extension_Load(ChunkReader& chunk) {
    std::vector<uint32_t> packageRecords;
    return chunk.ReadWordList(0, packageRecords);
}

void Extension_InstallChunkLoader() {
    GameData_SetChunkLoader("EXTN", [](ChunkReader& chunk) { Extension_Load(chunk); });
}

int32_t Extension_FindFunction(const char*) { return -1; }

bool Extension_Call(int32_t, int32_t, TaggedValue*, TaggedValue*) { return false; }

bool Extension_Prepare() { return true; }

namespace {

// The dispatcher in the core finds and calls extension functions through these.
[[maybe_unused]] const bool g_extensionHooksRegistered =
    (Function_SetExtensionHooks({Extension_FindFunction, Extension_Call}), true);

}  // namespace
