// The global group of the built-in variable table: the running script's arguments, special values, the current
// room with its legacy backgrounds and views, the game state (score, lives, health, captions), folders, input,
// clocks, the current event and the error state. Every routine here ignores self.
#include "world/global_variables.h"

#include <array>
#include <cmath>
#include <ctime>
#include <limits>

#include "core/builtin_function.h"
#include "core/builtin_variable_rules.h"
#include "core/debug_console.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/timing.h"
#include "core/utf8.h"
#include "core/value_array.h"
#include "datafile/game_data.h"
#include "files/save_area.h"
#include "graphics/debug_overlay.h"
#include "graphics/surface.h"
#include "graphics/view.h"
#include "input/io_state.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "world/background.h"
#include "world/event_dispatch.h"
#include "world/game_builtins.h"
#include "world/game_speed.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/room_list.h"
#include "world/run_state.h"
#include "world/script.h"
#include "world/window_position.h"

namespace {

using Value = TaggedValue;
// These two numbers are subtypes of EVENT_OTHER. The setters of lives and health raise them for
// the whole game when the value falls from above zero to nothing.
constexpr int32_t kOtherNoMoreLives = 6;
constexpr int32_t kOtherNoMoreHealth = 9;
// One text serves `argument` and the numbered rows alike, since they all report through
// ArgumentProvided.
constexpr char kArgumentNotProvided[] = "illegal access of argument, argument is not provided to script";

// Arguments of the running script. A position at or past the argument count has no value behind it: reading it
// through `argument`, or writing it through any of the rows, is the same fatal error, and nothing is written.
bool ArgumentProvided(int32_t position) {
    // The limit is the number of arguments passed to this call, not the 16 names in the table.
    // With 3 arguments, positions 0 to 2 pass and 3 is an error. A negative position fails the
    // same test, so callers can index the argument array directly after a true answer.
    if (position >= 0 && position < Script_CurrentArgumentCount) return true;
    Error_Report(kArgumentNotProvided, true);
    return false;
}

// There is no setter behind this one; scripts can read the flag but not assign it.
bool GV_ArgumentRelative(CInstance*, int32_t, Value* out) { return Variable_Flag(out, run::actionRelative); }
bool GV_Argument(CInstance*, int32_t index, Value* out) {
    // What the caller's value held before is let go first, so both ways out below can write over
    // it without losing a reference.
    Value_Release(out);
    // The index is checked as it came, without being brought into range as the setter does. After
    // the error is reported the result is still filled in with undefined and true is returned, so
    // the caller never sees a half-written value.
    if (!ArgumentProvided(index)) {
        Value_InitUndefined(out);
        return true;
    }
    Value_Copy(out, &Script_CurrentArguments[index]);
    return true;
}
bool SV_Argument(CInstance*, int32_t index, const Value* v) {
    // The index is brought into the 16 possible positions first and only then checked against the
    // real argument count. Both steps are needed: position 9 is a valid slot of 16 but still has
    // nothing behind it when the script got 2 arguments.
    const int32_t position = Variable_IndexIn(index, 16);
    // False tells the caller that the write did not happen, unlike the getter, which answers true
    // with undefined.
    if (!ArgumentProvided(position)) return false;
    // The index was already spent on choosing the argument, so no element index is left to pass on
    // and the argument is replaced as a whole.
    Variable_WriteElement(&Script_CurrentArguments[position], v, ARRAY_INDEX_NONE);
    return true;
}
// The position is fixed by the name, which leaves the script's index free to mean an element
// inside the argument: argument2[5] arrives here with K = 2 and index = 5.
template <int32_t K>
bool GV_ArgumentK(CInstance*, int32_t index, Value* out) {
    Value_Release(out);
    // Reading a numbered argument that was not passed quietly gives undefined. This is softer than
    // `argument`, which reports a fatal error for the same position, so the check is made here and
    // not through ArgumentProvided.
    if (K >= Script_CurrentArgumentCount) {
        Value_InitUndefined(out);
        return true;
    }
    // The released value is put into a defined empty state before ReadElement gets it as its
    // target.
    Value_InitUnset(out);
    Variable_ReadElement(out, &Script_CurrentArguments[K], index);
    return true;
}
// Writing is strict where reading is lenient: a missing argument goes through ArgumentProvided and
// is a fatal error. The index is passed on as the element to write, so argument0[2] = x changes an
// element of the first argument and not the third argument.
template <int32_t K>
bool SV_ArgumentK(CInstance*, int32_t index, const Value* v) {
    if (!ArgumentProvided(K)) return false;
    Variable_WriteElement(&Script_CurrentArguments[K], v, index);
    return true;
}
bool GV_ArgumentCount(CInstance*, int32_t, Value* out) { return Variable_Real(out, Script_CurrentArgumentCount); }

// Special values.
bool GV_DebugMode(CInstance*, int32_t, Value* out) {
    // The lowest bit works in reverse: set means not debugging. A byte of 0 or 2 reads as true, 1
    // or 3 as false; the other bits play no part.
    return Variable_Flag(out, (gameData.header.debugBuildByte & 1) == 0);
}
// Builds a pointer value by hand, field by field. The release has to come before the payload is
// overwritten, because afterwards the old reference could no longer be found and let go.
bool PointerValue(Value* out, intptr_t address) {
    Value_Release(out);
    out->ptr = reinterpret_cast<void*>(address);
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}
// The address -1 has every bit set, which keeps it distinct from the null pointer. It is a marker
// to compare with and is not followed here.
bool GV_PointerInvalid(CInstance*, int32_t, Value* out) { return PointerValue(out, -1); }
bool GV_PointerNull(CInstance*, int32_t, Value* out) { return PointerValue(out, 0); }
// Undefined is a kind of its own and not a number, so it is set directly and does not go through
// Variable_Real like its neighbours.
bool GV_Undefined(CInstance*, int32_t, Value* out) {
    Value_Release(out);
    Value_InitUndefined(out);
    return true;
}
// By the rules of IEEE arithmetic this value is unequal to everything, itself included, so a plain
// equality test in C++ cannot detect it.
bool GV_NaN(CInstance*, int32_t, Value* out) { return Variable_Real(out, std::numeric_limits<double>::quiet_NaN()); }
bool GV_Infinity(CInstance*, int32_t, Value* out) {
    return Variable_Real(out, std::numeric_limits<double>::infinity());
}

// Room and game. Between rooms there is no current room: its rows read 0 and writes change nothing.
bool GV_Room(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::currentRoomIndex); }
// Assigning the room is a request and not a plain store: the rounded number goes to
// Command_RoomGoto, and run::currentRoomIndex, which the getter reads, is not touched by this
// routine.
bool SV_Room(CInstance*, int32_t, const Value* v) {
    Command_RoomGoto(Variable_Rounded(v));
    return true;
}
bool GV_RoomFirst(CInstance*, int32_t, Value* out) { return Variable_Real(out, Room_First()); }
bool GV_RoomLast(CInstance*, int32_t, Value* out) { return Variable_Real(out, Room_Last()); }
bool GV_TransitionKind(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::roomTransition); }
// Room transitions are not drawn: the kind is always put back to 0.
bool SV_TransitionKind(CInstance*, int32_t, const Value* v) {
    run::roomTransition = Variable_Rounded(v);
    DebugConsole().Output("BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
                          "SV_TransitionKind() .\n");
    run::roomTransition = 0;
    return true;
}
bool GV_TransitionSteps(CInstance*, int32_t, Value* out) { return Variable_Real(out, 0.0); }
// The setter accepts and drops the value. It exists, and answers true, so that a script assigning
// transition_steps carries on, where a null setter would leave the row with no way to write.
bool SV_TransitionSteps(CInstance*, int32_t, const Value*) { return true; }
bool GV_Score(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::score); }
bool SV_Score(CInstance*, int32_t, const Value* v) {
    run::score = Variable_Rounded(v);
    return true;
}
bool GV_Lives(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::lives); }
bool SV_Lives(CInstance*, int32_t, const Value* v) {
    // The old count is taken before the store because the event belongs to the crossing and not to
    // the state. Going from 1 to 0 raises it, 3 to 2 does not, and neither does 0 to -1, since the
    // lives were already gone.
    const double old = run::lives;
    run::lives = Variable_Rounded(v);
    // The new count is stored before the event runs, so its code reads the new value. It may also
    // assign lives again: that nested write starts from the count stored here, so setting 3 from 0
    // raises no second event.
    if (old > 0 && run::lives < 1) Perform_Event_All(EVENT_OTHER, kOtherNoMoreLives);
    return true;
}
bool GV_Health(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::health); }
bool SV_Health(CInstance*, int32_t, const Value* v) {
    const double old = run::health;
    // Health is kept as a real, without the rounding lives get, so 0.4 remains 0.4 and still
    // counts as alive.
    run::health = Value_GetReal(v);
    // The same crossing test as for lives, but against 0 because fractions are possible: 5 to 0.5
    // raises nothing, 0.5 to 0 or 5 to -2 raises the event once, and a further drop below zero is
    // silent.
    if (old > 0 && run::health <= 0) Perform_Event_All(EVENT_OTHER, kOtherNoMoreHealth);
    return true;
}
bool GV_GameId(CInstance*, int32_t, Value* out) { return Variable_Real(out, gameData.header.gameId); }
bool GV_GameGuid(CInstance*, int32_t, Value* out) { return Variable_Text(out, ""); }
bool GV_GameDisplayName(CInstance*, int32_t, Value* out) {
    return Variable_Text(out, gameData.header.displayName.c_str());
}
bool GV_GameProjectName(CInstance*, int32_t, Value* out) { return Variable_Text(out, gameData.header.gameName.c_str()); }

// A folder as scripts see it: always ending in a separator, so that a file name can be appended.
bool FolderText(Value* out, const std::string& path) {
    // The test for an empty path comes first because back() on an empty string is undefined.
    // Either slash counts as an ending: "C:/save/" is returned as it is, "C:\save" gains a
    // backslash, and an empty path becomes a single backslash. The joined temporary lives until
    // the end of the statement, long enough for the call.
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) return Variable_Text(out, (path + "\\").c_str());
    return Variable_Text(out, path.c_str());
}
bool GV_GameSaveId(CInstance*, int32_t, Value* out) { return FolderText(out, Game_GetSaveDirectory()); }
bool GV_WorkingDirectory(CInstance*, int32_t, Value* out) { return FolderText(out, runner::WorkingDirectory); }
bool GV_TempDirectory(CInstance*, int32_t, Value* out) { return FolderText(out, TempDirectory_Get()); }
bool GV_ProgramDirectory(CInstance*, int32_t, Value* out) {
    // The temporary string from ExecutablePath stays alive until this whole statement ends, so the
    // pointer from c_str() holds while the folder is cut from it. Splitting the expression over
    // two statements would need a named string.
    return FolderText(out, Filename_Path(platform::ExecutablePath().c_str()));
}
bool GV_InstanceCount(CInstance*, int32_t, Value* out) {
    // The count is kept by the list itself, so nothing is walked here. Index values below it are
    // the ones instance_id can resolve.
    return Variable_Real(out, CurrentRoom != nullptr ? CurrentRoom->activeInstances.count : 0);
}
// The id of the index-th instance of the room's active list, -4 (no instance) outside the list.
bool GV_InstanceId(CInstance*, int32_t index, Value* out) {
    // A negative index and a missing room both start the walk at null, which skips the loop and
    // leads straight to -4.
    const CInstance* instance = CurrentRoom != nullptr && index >= 0 ? CurrentRoom->activeInstances.first : nullptr;
    // The list is linked, so reaching an index means stepping there from the front; a script loop
    // over n instances takes about n * n / 2 steps in total. With 3 instances, index 2 stops at
    // the last one and index 3 runs off the end to null. An index names a position in the list at
    // this moment and not a fixed instance.
    for (int32_t i = 0; instance != nullptr && i < index; ++i) instance = instance->next;
    return Variable_Real(out, instance != nullptr ? instance->id : -4);
}

// A field of the current room: read as a number, or 0 between rooms.
template <typename T, T CRoom::*Field>
bool GV_RoomField(CInstance*, int32_t, Value* out) {
    // The cast lets one template serve both integer and bool fields; a flag reads as 1 or 0.
    return Variable_Real(out, CurrentRoom != nullptr ? static_cast<double>(CurrentRoom->*Field) : 0.0);
}
// The field is a template argument, so one body serves every rounded integer field of the room.
// The value is converted before the room is checked, which means a write between rooms is
// converted just the same and then dropped, still answering true.
template <int32_t CRoom::*Field>
bool SV_RoomRounded(CInstance*, int32_t, const Value* v) {
    const int32_t n = Variable_Rounded(v);
    if (CurrentRoom != nullptr) CurrentRoom->*Field = n;
    return true;
}
// Works as SV_RoomRounded does, but turns the value into a flag, so the bool field never receives
// a raw number.
template <bool CRoom::*Field>
bool SV_RoomFlag(CInstance*, int32_t, const Value* v) {
    const bool set = Variable_FlagRounded(v);
    if (CurrentRoom != nullptr) CurrentRoom->*Field = set;
    return true;
}
bool GV_RoomCaption(CInstance*, int32_t, Value* out) {
    return Variable_Text(out, CurrentRoom != nullptr ? CurrentRoom->caption.c_str() : "");
}
bool SV_RoomCaption(CInstance*, int32_t, const Value* v) {
    // Unlike the number setters, this one leaves before looking at the value at all when there is
    // no room.
    if (CurrentRoom == nullptr) return true;
    const char* text = Value_GetStringText(v);
    // A null text must be replaced, because assigning a null pointer to a std::string is
    // undefined. The caption copies the characters, so it does not depend on the script's value
    // afterwards.
    CurrentRoom->caption = text != nullptr ? text : "";
    return true;
}
bool GV_RoomSpeed(CInstance* self, int32_t index, Value* out) {
    // In layer mode the speed belongs to the game as a whole and the room's own field is not
    // consulted. The setter makes the same choice; both tests have to stay in step, or a script
    // would write one speed and read back another.
    if (LayerModeEnabled) return Variable_Real(out, GameSpeed_GetFPS());
    return GV_RoomField<int32_t, &CRoom::speed>(self, index, out);
}
bool SV_RoomSpeed(CInstance*, int32_t, const Value* v) {
    // The check comes before either destination is touched, so a refused value leaves the speed as
    // it was. The error is reported as not fatal, and false marks the write as not done.
    if (Variable_Rounded(v) < 1) {
        Error_Report("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (LayerModeEnabled) {
        // The real is handed over unrounded, so a rate such as 59.94 reaches the game speed with
        // its fraction.
        GameSpeed_SetFPS(Value_GetReal(v));
    } else if (CurrentRoom != nullptr) {
        CurrentRoom->speed = Variable_Truncated(v);
    }
    return true;
}

// Legacy backgrounds: slot index 0 to 7 of the current room (any other index addresses slot 0).
RoomBackground* Background(int32_t index) {
    // The result points into the current room's own array. It is null between rooms, which every
    // caller tests, and it should be used at once and not kept over a room change.
    return CurrentRoom != nullptr ? &CurrentRoom->backgrounds[Variable_IndexIn(index, kRoomBackgroundCount)]
                                  : nullptr;
}
template <typename T, T RoomBackground::*Field>
bool GV_BackgroundField(CInstance*, int32_t index, Value* out) {
    // The slot is looked up again at each read, so the answer follows the current room. Flags and
    // integers are widened to double just like the room's fields.
    const RoomBackground* b = Background(index);
    return Variable_Real(out, b != nullptr ? static_cast<double>(b->*Field) : 0.0);
}
// Three setters of this shape follow, differing only in the conversion: float, rounded integer and
// flag. Each converts first and looks up the slot second, so between rooms the value is converted
// and then dropped.
template <float RoomBackground::*Field>
bool SV_BackgroundFloat(CInstance*, int32_t index, const Value* v) {
    const float x = Variable_Float(v);
    if (RoomBackground* b = Background(index)) b->*Field = x;
    return true;
}
template <int32_t RoomBackground::*Field>
bool SV_BackgroundRounded(CInstance*, int32_t index, const Value* v) {
    const int32_t n = Variable_Rounded(v);
    if (RoomBackground* b = Background(index)) b->*Field = n;
    return true;
}
// The flag version of the slot setters; visible, foreground and the two tiling switches use it.
template <bool RoomBackground::*Field>
bool SV_BackgroundFlag(CInstance*, int32_t index, const Value* v) {
    const bool set = Variable_FlagRounded(v);
    if (RoomBackground* b = Background(index)) b->*Field = set;
    return true;
}
// The size of the slot's background resource, 0 when it does not exist.
template <bool Height>
bool GV_BackgroundSize(CInstance*, int32_t index, Value* out) {
    const RoomBackground* b = Background(index);
    int32_t width = 0, height = 0;
    // The order of the two tests matters: b->index may only be read once the slot is known to
    // exist. The size comes from the resource the slot names and not from the slot, so assigning
    // background_index can change what the width and height read as.
    if (b == nullptr || !Background_GetSize(b->index, &width, &height)) return Variable_Real(out, 0.0);
    return Variable_Real(out, Height ? height : width);
}

// Views: slot index 0 to 7 of the current room. Writes to the rectangles and the angle make the next sprite
// draw recompute its culling bounds.
RoomView* View(int32_t index) {
    // Resolves a view slot as Background does for backgrounds, with the same null answer between
    // rooms and the same rule for use at once.
    return CurrentRoom != nullptr ? &CurrentRoom->views[Variable_IndexIn(index, kRoomViewCount)] : nullptr;
}
template <typename T, T RoomView::*Field>
bool GV_ViewField(CInstance*, int32_t index, Value* out) {
    const RoomView* view = View(index);
    return Variable_Real(out, view != nullptr ? static_cast<double>(view->*Field) : 0.0);
}
// Used for the view rectangle in the room and for its angle, the float fields that decide what is
// visible.
template <float RoomView::*Field>
bool SV_ViewFloatBounds(CInstance*, int32_t index, const Value* v) {
    const float x = Variable_Float(v);
    if (RoomView* view = View(index)) view->*Field = x;
    // Marked after the store, and without asking whether a slot was written: between rooms this
    // costs at most one extra recomputation. Leaving it out would let sprites be culled against
    // the old rectangle.
    GR_MarkViewBoundsDirty();
    return true;
}
// Bounds tells whether the field shapes the culling rectangle. The table passes true for the four
// port fields and false for borders, speeds, followed object, surface and camera. A new row whose
// field moves or resizes the view must pass true.
template <int32_t RoomView::*Field, bool Bounds>
bool SV_ViewRounded(CInstance*, int32_t index, const Value* v) {
    const int32_t n = Variable_Rounded(v);
    if (RoomView* view = View(index)) view->*Field = n;
    if (Bounds) GR_MarkViewBoundsDirty();
    return true;
}
// Visibility does not alter the rectangle of a view, so this setter leaves the culling bounds
// alone.
bool SV_ViewVisible(CInstance*, int32_t index, const Value* v) {
    const bool set = Variable_FlagRounded(v);
    if (RoomView* view = View(index)) view->visible = set;
    return true;
}
// This comes from the room drawing state and not from the room, so it needs no check for a current
// room.
bool GV_ViewCurrent(CInstance*, int32_t, Value* out) { return Variable_Real(out, RoomDraw.viewCurrent); }

// Input of the first device.
bool GV_MouseX(CInstance*, int32_t, Value* out) { return Variable_Real(out, Window_ViewsMouseX(0)); }
bool GV_MouseY(CInstance*, int32_t, Value* out) { return Variable_Real(out, Window_ViewsMouseY(0)); }
bool GV_MouseButton(CInstance*, int32_t, Value* out) { return Variable_Real(out, IO_GetMouseButton(0)); }
// Assigning replaces the stored button state that later reads return. Note the argument order: the
// value first, then the device.
bool SV_MouseButton(CInstance*, int32_t, const Value* v) {
    IO_SetMouseButton(Variable_Rounded(v), 0);
    return true;
}
bool GV_MouseLastbutton(CInstance*, int32_t, Value* out) { return Variable_Real(out, IO_GetLastButton(0)); }
bool SV_MouseLastbutton(CInstance*, int32_t, const Value* v) {
    IO_SetLastButton(Variable_Rounded(v), 0);
    return true;
}
bool GV_KeyboardKey(CInstance*, int32_t, Value* out) { return Variable_Real(out, IO_GetCurrentKey()); }
// As with the mouse, a script can overwrite what the input code recorded; the current key and the
// last key are stored separately, so setting one through these rows does not go through the other.
bool SV_KeyboardKey(CInstance*, int32_t, const Value* v) {
    IO_SetCurrentKey(Variable_Rounded(v));
    return true;
}
bool GV_KeyboardLastkey(CInstance*, int32_t, Value* out) { return Variable_Real(out, IO_GetLastKey()); }
bool SV_KeyboardLastkey(CInstance*, int32_t, const Value* v) {
    IO_SetLastKey(Variable_Rounded(v));
    return true;
}
bool GV_KeyboardLastchar(CInstance*, int32_t, Value* out) {
    // UTF-8 needs at most 4 bytes for a character, and the fifth is the terminator. Because the
    // buffer starts out all zero, the text is ended however many bytes are written: "A" takes one
    // byte and U+20AC takes three.
    char text[5] = {};
    char* end = text;
    const int32_t c = IO_GetLastChar();
    // Zero and negative codes are not characters, so nothing is encoded and the text stays empty.
    if (c > 0) Utf8_Encode(&end, static_cast<uint32_t>(c));
    return Variable_Text(out, text);
}
// A string gives its first byte (an empty string 0); any other value changes nothing.
bool SV_KeyboardLastchar(CInstance*, int32_t, const Value* v) {
    // The kind is masked before the comparison so that other bits stored beside it cannot hide a
    // string. The same test appears wherever a row accepts strings only.
    if ((v->kind & VALUE_KIND_MASK) != VALUE_STRING) return true;
    const char* text = Value_GetStringText(v);
    // The cast to int8_t fixes the sign whatever the platform's plain char does: "A" is stored as
    // 65, while a byte of 128 or above becomes negative.
    IO_SetLastChar(text != nullptr ? static_cast<int8_t>(text[0]) : 0);
    return true;
}
bool GV_KeyboardString(CInstance*, int32_t, Value* out) { return Variable_Text(out, IO_GetKeyboardString()); }
// A value that is not a string empties the text.
bool SV_KeyboardString(CInstance*, int32_t, const Value* v) {
    if ((v->kind & VALUE_KIND_MASK) != VALUE_STRING) {
        // A non-string is passed on as null, whereas a string value without text is passed on
        // below as an empty text.
        IO_SetKeyboardString(nullptr);
        return true;
    }
    const char* text = Value_GetStringText(v);
    IO_SetKeyboardString(text != nullptr ? text : "");
    return true;
}
bool GV_CursorSprite(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::cursorSprite); }
bool SV_CursorSprite(CInstance*, int32_t, const Value* v) {
    run::cursorSprite = Variable_Rounded(v);
    return true;
}

// Captions.
template <bool* Flag>
bool GV_Show(CInstance*, int32_t, Value* out) { return Variable_Flag(out, *Flag); }
// The address of the flag is itself the template argument, so each flag gets its own plain
// function that fits the table. This works only for variables with static storage, such as those
// in run.
template <bool* Flag>
bool SV_Show(CInstance*, int32_t, const Value* v) {
    *Flag = Variable_FlagRounded(v);
    return true;
}
bool SV_ShowScore(CInstance* self, int32_t index, const Value* v) {
    // Assigning show_score also records that the script has made a choice about the caption,
    // whether it wrote true or false. The rows for lives and health have no such side effect.
    run::captionSet = true;
    return SV_Show<&run::showScore>(self, index, v);
}

// A kept text: a string value's record with one more reference; the previous one is let go. Any other value
// changes nothing.
void KeepText(SharedString** kept, const Value* v) {
    // Leaving here keeps the earlier text and its reference as they were.
    if ((v->kind & VALUE_KIND_MASK) != VALUE_STRING) return;
    // The new reference is taken before the old one is dropped, because both may be the same
    // record. Assigning a text to itself with a count of 1 goes 1, 2, 1; the other order would
    // reach 0 and free the record about to be kept.
    if (v->str != nullptr) ++v->str->refCount;
    SharedString_Unref(*kept);
    *kept = v->str;
}
// A missing record reads as an empty text, which covers both a text that has never been set and a
// string value that carried no record.
bool ReadKeptText(Value* out, const SharedString* kept) {
    return Variable_Text(out, kept != nullptr ? kept->text : "");
}
template <SharedString** Kept>
bool GV_KeptText(CInstance*, int32_t, Value* out) { return ReadKeptText(out, *Kept); }
// The argument is the address of the global pointer and not the pointer, since KeepText has to
// replace what it points to.
template <SharedString** Kept>
bool SV_KeptText(CInstance*, int32_t, const Value* v) {
    KeepText(Kept, v);
    return true;
}

// Clocks.
bool GV_Fps(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::fps); }
bool GV_FpsReal(CInstance*, int32_t, Value* out) { return Variable_Real(out, lastFrameRate); }
bool GV_CurrentTime(CInstance*, int32_t, Value* out) {
    // The cast is exact for any count a game can reach: a double holds whole numbers up to 2^53
    // without loss.
    return Variable_Real(out, static_cast<double>(Timing_GameMillis()));
}
// Offset turns the C library's counting into the one scripts expect: tm_year counts from 1900, so
// 124 becomes 2024, and tm_mon starts at 0, so January becomes 1. The weekday has no offset and
// stays 0 for Sunday.
template <int std::tm::*Field, int Offset>
bool GV_Date(CInstance*, int32_t, Value* out) {
    // The time is asked for again at every read. A script that reads the hour at 10:59:59 and the
    // minute a moment later can combine 10 with 0.
    const std::tm now = Date_CurrentTime();
    return Variable_Real(out, now.*Field + Offset);
}

// The current event.
bool GV_EventType(CInstance*, int32_t, Value* out) { return Variable_Real(out, CurrentEvent.eventType); }
bool GV_EventNumber(CInstance*, int32_t, Value* out) { return Variable_Real(out, CurrentEvent.eventNumber); }
bool GV_EventObject(CInstance*, int32_t, Value* out) { return Variable_Real(out, CurrentEvent.eventObject); }
bool GV_EventAction(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::actionIndex); }
bool GV_SecureMode(CInstance*, int32_t, Value* out) { return Variable_Real(out, 0.0); }

// Errors and graphics.
bool GV_ErrorOccurred(CInstance*, int32_t, Value* out) { return Variable_Flag(out, Error_Shown); }
// The payload is taken as a real without conversion; a value of another kind leaves the flag alone.
bool SV_ErrorOccurred(CInstance*, int32_t, const Value* v) {
    // The real member is meaningful only for these two kinds, so the kind has to be tested before
    // the payload is read.
    if ((v->kind & VALUE_KIND_MASK) == VALUE_REAL || (v->kind & VALUE_KIND_MASK) == VALUE_BOOL) {
        // The threshold is one half: 0.5 and 1 set the flag, while 0.4 and negative numbers clear
        // it.
        Error_Shown = v->real >= 0.5;
    }
    return true;
}
bool GV_ErrorLast(CInstance*, int32_t, Value* out) { return ReadKeptText(out, Error_LastText); }
bool SV_ErrorLast(CInstance*, int32_t, const Value* v) {
    // The last error text follows the same ownership as the captions: it holds a counted
    // reference, so code that replaces it must let go of the old record.
    KeepText(&Error_LastText, v);
    return true;
}
bool GV_ApplicationSurface(CInstance*, int32_t, Value* out) { return Variable_Real(out, ApplicationSurfaceId); }
bool GV_FontTexturePageSize(CInstance*, int32_t, Value* out) { return Variable_Real(out, run::fontTexturePageSize); }
bool SV_FontTexturePageSize(CInstance*, int32_t, const Value* v) {
    // The argument helper takes a pointer to a list of values and a position in it, so the single
    // value is passed as a list of one, at position 0. The const_cast is there only to match its
    // parameter type.
    run::fontTexturePageSize = QBGI32(const_cast<Value*>(v), 0);
    return true;
}

using Bg = RoomBackground;

// Each row is a name, its getter and its setter; a null setter marks a name without a write
// routine. The array's length is deduced from the rows, so adding one needs no count to be
// changed. The color and colour spellings are separate rows over the same field, so a change to
// one must be made to the other. For rows made from templates, the field in the getter and in the
// setter must match, and the compiler checks only its type.
constexpr std::array kGlobalVariables = {
    BuiltinVariableSpec{"argument_relative", GV_ArgumentRelative, nullptr},
    BuiltinVariableSpec{"argument", GV_Argument, SV_Argument},
    BuiltinVariableSpec{"argument0", GV_ArgumentK<0>, SV_ArgumentK<0>},
    BuiltinVariableSpec{"argument1", GV_ArgumentK<1>, SV_ArgumentK<1>},
    BuiltinVariableSpec{"argument2", GV_ArgumentK<2>, SV_ArgumentK<2>},
    BuiltinVariableSpec{"argument3", GV_ArgumentK<3>, SV_ArgumentK<3>},
    BuiltinVariableSpec{"argument4", GV_ArgumentK<4>, SV_ArgumentK<4>},
    BuiltinVariableSpec{"argument5", GV_ArgumentK<5>, SV_ArgumentK<5>},
    BuiltinVariableSpec{"argument6", GV_ArgumentK<6>, SV_ArgumentK<6>},
    BuiltinVariableSpec{"argument7", GV_ArgumentK<7>, SV_ArgumentK<7>},
    BuiltinVariableSpec{"argument8", GV_ArgumentK<8>, SV_ArgumentK<8>},
    BuiltinVariableSpec{"argument9", GV_ArgumentK<9>, SV_ArgumentK<9>},
    BuiltinVariableSpec{"argument10", GV_ArgumentK<10>, SV_ArgumentK<10>},
    BuiltinVariableSpec{"argument11", GV_ArgumentK<11>, SV_ArgumentK<11>},
    BuiltinVariableSpec{"argument12", GV_ArgumentK<12>, SV_ArgumentK<12>},
    BuiltinVariableSpec{"argument13", GV_ArgumentK<13>, SV_ArgumentK<13>},
    BuiltinVariableSpec{"argument14", GV_ArgumentK<14>, SV_ArgumentK<14>},
    BuiltinVariableSpec{"argument15", GV_ArgumentK<15>, SV_ArgumentK<15>},
    BuiltinVariableSpec{"argument_count", GV_ArgumentCount, nullptr},
    BuiltinVariableSpec{"debug_mode", GV_DebugMode, nullptr},
    BuiltinVariableSpec{"pointer_invalid", GV_PointerInvalid, nullptr},
    BuiltinVariableSpec{"pointer_null", GV_PointerNull, nullptr},
    BuiltinVariableSpec{"undefined", GV_Undefined, nullptr},
    BuiltinVariableSpec{"NaN", GV_NaN, nullptr},
    BuiltinVariableSpec{"infinity", GV_Infinity, nullptr},
    BuiltinVariableSpec{"room", GV_Room, SV_Room},
    BuiltinVariableSpec{"room_first", GV_RoomFirst, nullptr},
    BuiltinVariableSpec{"room_last", GV_RoomLast, nullptr},
    BuiltinVariableSpec{"transition_kind", GV_TransitionKind, SV_TransitionKind},
    BuiltinVariableSpec{"transition_steps", GV_TransitionSteps, SV_TransitionSteps},
    BuiltinVariableSpec{"score", GV_Score, SV_Score},
    BuiltinVariableSpec{"lives", GV_Lives, SV_Lives},
    BuiltinVariableSpec{"health", GV_Health, SV_Health},
    BuiltinVariableSpec{"game_id", GV_GameId, nullptr},
    BuiltinVariableSpec{"game_guid", GV_GameGuid, nullptr},
    BuiltinVariableSpec{"game_display_name", GV_GameDisplayName, nullptr},
    BuiltinVariableSpec{"game_project_name", GV_GameProjectName, nullptr},
    BuiltinVariableSpec{"game_save_id", GV_GameSaveId, nullptr},
    BuiltinVariableSpec{"working_directory", GV_WorkingDirectory, nullptr},
    BuiltinVariableSpec{"temp_directory", GV_TempDirectory, nullptr},
    BuiltinVariableSpec{"program_directory", GV_ProgramDirectory, nullptr},
    BuiltinVariableSpec{"instance_count", GV_InstanceCount, nullptr},
    BuiltinVariableSpec{"instance_id", GV_InstanceId, nullptr},
    BuiltinVariableSpec{"room_width", GV_RoomField<int32_t, &CRoom::width>, SV_RoomRounded<&CRoom::width>},
    BuiltinVariableSpec{"room_height", GV_RoomField<int32_t, &CRoom::height>, SV_RoomRounded<&CRoom::height>},
    BuiltinVariableSpec{"room_caption", GV_RoomCaption, SV_RoomCaption},
    BuiltinVariableSpec{"room_speed", GV_RoomSpeed, SV_RoomSpeed},
    BuiltinVariableSpec{"room_persistent", GV_RoomField<bool, &CRoom::persistent>, SV_RoomFlag<&CRoom::persistent>},
    BuiltinVariableSpec{"background_color", GV_RoomField<int32_t, &CRoom::backgroundColour>,
                        SV_RoomRounded<&CRoom::backgroundColour>},
    BuiltinVariableSpec{"background_showcolor", GV_RoomField<bool, &CRoom::showBackgroundColour>,
                        SV_RoomFlag<&CRoom::showBackgroundColour>},
    BuiltinVariableSpec{"background_colour", GV_RoomField<int32_t, &CRoom::backgroundColour>,
                        SV_RoomRounded<&CRoom::backgroundColour>},
    BuiltinVariableSpec{"background_showcolour", GV_RoomField<bool, &CRoom::showBackgroundColour>,
                        SV_RoomFlag<&CRoom::showBackgroundColour>},
    BuiltinVariableSpec{"background_visible", GV_BackgroundField<bool, &Bg::visible>, SV_BackgroundFlag<&Bg::visible>},
    BuiltinVariableSpec{"background_foreground", GV_BackgroundField<bool, &Bg::foreground>,
                        SV_BackgroundFlag<&Bg::foreground>},
    BuiltinVariableSpec{"background_index", GV_BackgroundField<int32_t, &Bg::index>, SV_BackgroundRounded<&Bg::index>},
    BuiltinVariableSpec{"background_x", GV_BackgroundField<float, &Bg::x>, SV_BackgroundFloat<&Bg::x>},
    BuiltinVariableSpec{"background_y", GV_BackgroundField<float, &Bg::y>, SV_BackgroundFloat<&Bg::y>},
    BuiltinVariableSpec{"background_width", GV_BackgroundSize<false>, nullptr},
    BuiltinVariableSpec{"background_height", GV_BackgroundSize<true>, nullptr},
    BuiltinVariableSpec{"background_htiled", GV_BackgroundField<bool, &Bg::htiled>, SV_BackgroundFlag<&Bg::htiled>},
    BuiltinVariableSpec{"background_vtiled", GV_BackgroundField<bool, &Bg::vtiled>, SV_BackgroundFlag<&Bg::vtiled>},
    BuiltinVariableSpec{"background_xscale", GV_BackgroundField<float, &Bg::xscale>, SV_BackgroundFloat<&Bg::xscale>},
    BuiltinVariableSpec{"background_yscale", GV_BackgroundField<float, &Bg::yscale>, SV_BackgroundFloat<&Bg::yscale>},
    BuiltinVariableSpec{"background_hspeed", GV_BackgroundField<float, &Bg::hspeed>, SV_BackgroundFloat<&Bg::hspeed>},
    BuiltinVariableSpec{"background_vspeed", GV_BackgroundField<float, &Bg::vspeed>, SV_BackgroundFloat<&Bg::vspeed>},
    BuiltinVariableSpec{"background_blend", GV_BackgroundField<int32_t, &Bg::blend>, SV_BackgroundRounded<&Bg::blend>},
    BuiltinVariableSpec{"background_alpha", GV_BackgroundField<float, &Bg::alpha>, SV_BackgroundFloat<&Bg::alpha>},
    BuiltinVariableSpec{"view_enabled", GV_RoomField<bool, &CRoom::viewsEnabled>, SV_RoomFlag<&CRoom::viewsEnabled>},
    BuiltinVariableSpec{"view_current", GV_ViewCurrent, nullptr},
    BuiltinVariableSpec{"view_visible", GV_ViewField<bool, &RoomView::visible>, SV_ViewVisible},
    BuiltinVariableSpec{"view_xview", GV_ViewField<float, &RoomView::xview>, SV_ViewFloatBounds<&RoomView::xview>},
    BuiltinVariableSpec{"view_yview", GV_ViewField<float, &RoomView::yview>, SV_ViewFloatBounds<&RoomView::yview>},
    BuiltinVariableSpec{"view_wview", GV_ViewField<float, &RoomView::wview>, SV_ViewFloatBounds<&RoomView::wview>},
    BuiltinVariableSpec{"view_hview", GV_ViewField<float, &RoomView::hview>, SV_ViewFloatBounds<&RoomView::hview>},
    BuiltinVariableSpec{"view_xport", GV_ViewField<int32_t, &RoomView::xport>, SV_ViewRounded<&RoomView::xport, true>},
    BuiltinVariableSpec{"view_yport", GV_ViewField<int32_t, &RoomView::yport>, SV_ViewRounded<&RoomView::yport, true>},
    BuiltinVariableSpec{"view_wport", GV_ViewField<int32_t, &RoomView::wport>, SV_ViewRounded<&RoomView::wport, true>},
    BuiltinVariableSpec{"view_hport", GV_ViewField<int32_t, &RoomView::hport>, SV_ViewRounded<&RoomView::hport, true>},
    BuiltinVariableSpec{"view_angle", GV_ViewField<float, &RoomView::angle>, SV_ViewFloatBounds<&RoomView::angle>},
    BuiltinVariableSpec{"view_hborder", GV_ViewField<int32_t, &RoomView::hborder>,
                        SV_ViewRounded<&RoomView::hborder, false>},
    BuiltinVariableSpec{"view_vborder", GV_ViewField<int32_t, &RoomView::vborder>,
                        SV_ViewRounded<&RoomView::vborder, false>},
    BuiltinVariableSpec{"view_hspeed", GV_ViewField<int32_t, &RoomView::hspeed>,
                        SV_ViewRounded<&RoomView::hspeed, false>},
    BuiltinVariableSpec{"view_vspeed", GV_ViewField<int32_t, &RoomView::vspeed>,
                        SV_ViewRounded<&RoomView::vspeed, false>},
    BuiltinVariableSpec{"view_object", GV_ViewField<int32_t, &RoomView::object>,
                        SV_ViewRounded<&RoomView::object, false>},
    BuiltinVariableSpec{"view_surface_id", GV_ViewField<int32_t, &RoomView::surfaceId>,
                        SV_ViewRounded<&RoomView::surfaceId, false>},
    BuiltinVariableSpec{"view_camera", GV_ViewField<int32_t, &RoomView::camera>,
                        SV_ViewRounded<&RoomView::camera, false>},
    BuiltinVariableSpec{"mouse_x", GV_MouseX, nullptr},
    BuiltinVariableSpec{"mouse_y", GV_MouseY, nullptr},
    BuiltinVariableSpec{"mouse_button", GV_MouseButton, SV_MouseButton},
    BuiltinVariableSpec{"mouse_lastbutton", GV_MouseLastbutton, SV_MouseLastbutton},
    BuiltinVariableSpec{"keyboard_key", GV_KeyboardKey, SV_KeyboardKey},
    BuiltinVariableSpec{"keyboard_lastkey", GV_KeyboardLastkey, SV_KeyboardLastkey},
    BuiltinVariableSpec{"keyboard_lastchar", GV_KeyboardLastchar, SV_KeyboardLastchar},
    BuiltinVariableSpec{"keyboard_string", GV_KeyboardString, SV_KeyboardString},
    BuiltinVariableSpec{"cursor_sprite", GV_CursorSprite, SV_CursorSprite},
    BuiltinVariableSpec{"show_score", GV_Show<&run::showScore>, SV_ShowScore},
    BuiltinVariableSpec{"show_lives", GV_Show<&run::showLives>, SV_Show<&run::showLives>},
    BuiltinVariableSpec{"show_health", GV_Show<&run::showHealth>, SV_Show<&run::showHealth>},
    BuiltinVariableSpec{"caption_score", GV_KeptText<&run::captionScore>, SV_KeptText<&run::captionScore>},
    BuiltinVariableSpec{"caption_lives", GV_KeptText<&run::captionLives>, SV_KeptText<&run::captionLives>},
    BuiltinVariableSpec{"caption_health", GV_KeptText<&run::captionHealth>, SV_KeptText<&run::captionHealth>},
    BuiltinVariableSpec{"fps", GV_Fps, nullptr},
    BuiltinVariableSpec{"fps_real", GV_FpsReal, nullptr},
    BuiltinVariableSpec{"current_time", GV_CurrentTime, nullptr},
    BuiltinVariableSpec{"current_year", GV_Date<&std::tm::tm_year, 1900>, nullptr},
    BuiltinVariableSpec{"current_month", GV_Date<&std::tm::tm_mon, 1>, nullptr},
    BuiltinVariableSpec{"current_day", GV_Date<&std::tm::tm_mday, 0>, nullptr},
    BuiltinVariableSpec{"current_weekday", GV_Date<&std::tm::tm_wday, 0>, nullptr},
    BuiltinVariableSpec{"current_hour", GV_Date<&std::tm::tm_hour, 0>, nullptr},
    BuiltinVariableSpec{"current_minute", GV_Date<&std::tm::tm_min, 0>, nullptr},
    BuiltinVariableSpec{"current_second", GV_Date<&std::tm::tm_sec, 0>, nullptr},
    BuiltinVariableSpec{"event_type", GV_EventType, nullptr},
    BuiltinVariableSpec{"event_number", GV_EventNumber, nullptr},
    BuiltinVariableSpec{"event_object", GV_EventObject, nullptr},
    BuiltinVariableSpec{"event_action", GV_EventAction, nullptr},
    BuiltinVariableSpec{"secure_mode", GV_SecureMode, nullptr},
    BuiltinVariableSpec{"error_occurred", GV_ErrorOccurred, SV_ErrorOccurred},
    BuiltinVariableSpec{"error_last", GV_ErrorLast, SV_ErrorLast},
    BuiltinVariableSpec{"application_surface", GV_ApplicationSurface, nullptr},
    BuiltinVariableSpec{"font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize},
};

}  // namespace

// This is the way out of the unnamed namespace for the table. The array has static storage, so the
// returned span remains valid for the whole run and callers need not copy it.
std::span<const BuiltinVariableSpec> GlobalVariables() { return kGlobalVariables; }
