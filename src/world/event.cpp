/*
 * Ties an event to its code: Load makes a CCode from the first action record in the data file, and
 * Execute runs it, by a compiled routine where there is one and otherwise through
 * Code_ExecuteReport.
 */
#include "world/event.h"

#include "core/code.h"
#include "core/tagged_value.h"
#include "datafile/game_data_image.h"

namespace {

// Byte of an action record that holds the code record index.
constexpr uint32_t kActionCodeIndex = 32;

}  // namespace

CEvent::~CEvent() { delete code; }

bool CEvent::Load(ChunkReader& chunk, uint32_t actionList) {
    const GameDataImage& image = chunk.Image();
    uint32_t count = 0;
    // The 4ull keeps the product in 64 bits: a count of 0x40000000 would wrap to 0 in 32 bits and
    // pass.
    if (!image.ReadU32(actionList, count) || !image.Contains(actionList + 4ull, 4ull * count)) {
        chunk.Damaged("action list at %u lies outside the file", actionList);
        return false;
    }
    if (count == 0) return true;
    uint32_t action = 0;
    uint32_t codeIndex = 0;
    image.ReadU32(actionList + 4ull, action);
    if (action == 0 || !image.ReadU32(action + static_cast<uint64_t>(kActionCodeIndex), codeIndex)) {
        chunk.Damaged("action record at %u lies outside the file", action);
        return false;
    }
    // Freed only after both reads succeed, so a damaged list keeps the earlier code.
    delete code;
    code = Code_RecordsExist() ? new CCode(static_cast<int32_t>(codeIndex), 0) : nullptr;
    return true;
}

bool CEvent::Execute(CInstance* self, CInstance* other) {
    if (code == nullptr) return true;
    // Saved so that an event run inside another's code gives the outer one its flag back.
    const bool savedRelative = ActionRelative;
    ActionRelative = false;
    bool ok = true;
    if (const CompiledEvent routine = Code_EventRoutine(code)) {
        Code_RunEventRoutine(code, routine, self, other);
    } else {
        TaggedValue scratch;
        Value_InitUndefined(&scratch);
        ok = Code_ExecuteReport(self, other, code, &scratch, 1);
        Value_Release(&scratch);
    }
    ActionRelative = savedRelative;
    return ok;
}
