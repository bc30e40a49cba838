/*
 * Answers the yes-or-no questions of the action set and carries out its room, game, script,
 * counter and dialog actions. kFlowActions ties each action name to a handler and an argument
 * count, and ActionFlowBuiltins hands that table out. The question handlers leave 1 or 0 in the
 * result through Answer, except If, which passes its argument on. Work that another builtin
 * already does is sent there by name through Action_Call or Action_Forward. The counters and
 * captions live in the run namespace, and ActionRelative decides whether a counter action adds to
 * the old value or replaces it.
 */
#include "actions/action_builtins.h"

#include <cmath>
#include <string>

#include "actions/action_support.h"
#include "buffers/high_score.h"
#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "core/value_conversion.h"
#include "datafile/options_chunk.h"
#include "graphics/device.h"
#include "input/io_state.h"
#include "platform/dialogs.h"
#include "platform/platform_info.h"
#include "world/event.h"
#include "world/event_builtins.h"
#include "world/event_dispatch.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/room_list.h"
#include "world/run_state.h"
#include "world/script.h"

namespace {

using Args = TaggedValue*;

// Event numbers raised under EVENT_OTHER by SetLife and SetHealth when their counter runs out.
constexpr int32_t kEventNoMoreLives = 6;
constexpr int32_t kEventNoMoreHealth = 9;
// action_execute_script is registered with 6 arguments: the script index and these five values.
constexpr int32_t kScriptArguments = 5;

void Answer(TaggedValue& result, bool value) { Value_InitReal(&result, value ? 1 : 0); }

// The number questions: 1 smaller, 2 larger, any other operation equal.
bool Compare(double current, double value, int32_t operation) {
    if (operation == 1) return current < value;
    if (operation == 2) return current > value;
    // This is exact equality on doubles, without the tolerance that IfVariable passes to
    // Value_Compare.
    return current == value;
}

// The answer is the argument itself, with its type kept, and is not reduced to 0 or 1 as in the
// other questions.
void If(TaggedValue& result, CInstance*, CInstance*, int, Args args) { Value_Copy(&result, &args[0]); }

// Within 0.001 of the nearest multiple (ties to even) of a snap above 0.
bool Aligned(float position, double snap) {
    // A snap of 0 or less means no grid on that axis, so the axis counts as aligned. Returning
    // here also keeps the division below away from zero.
    if (snap <= 0) return true;
    // For position 100 and snap 32, 100 / 32 = 3.125 rounds to 3, the nearest multiple is 96 and
    // the distance of 4 fails. With snap 25 the multiple is 100 itself and the test passes.
    return std::fabs(position - std::nearbyint(position / snap) * snap) < 0.001;
}

void IfAligned(TaggedValue& result, CInstance* self, CInstance*, int, Args args) {
    Answer(result, Aligned(self->x, QBGR(args, 0)) && Aligned(self->y, QBGR(args, 1)));
}

// Shared by IfEmpty and IfCollision, which are exact opposites for the same arguments. A non-zero
// third argument checks the place against QUERY_ALL; zero leaves the decision to
// Command_PlaceFree.
bool PlaceEmpty(CInstance* self, Args args) {
    const float x = Action_RelativeX(self, QBGF(args, 0)), y = Action_RelativeY(self, QBGF(args, 1));
    return QBGI32(args, 2) != 0 ? Command_PlaceEmpty(self, x, y, QUERY_ALL) : Command_PlaceFree(self, x, y);
}

void IfEmpty(TaggedValue& result, CInstance* self, CInstance*, int, Args args) { Answer(result, PlaceEmpty(self, args)); }

void IfCollision(TaggedValue& result, CInstance* self, CInstance*, int, Args args) {
    Answer(result, !PlaceEmpty(self, args));
}

void IfDice(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const double sides = QBGR(args, 0);
    // The sides are scaled by 1000 so that fractions count: 2.5 sides draw below 2500 and succeed
    // up to 1000, about 40% of the time. One side or fewer is true at once, without drawing, so
    // the random sequence does not advance.
    Answer(result, sides <= 1 || Random_Below(Real_TruncateInt32(std::nearbyint(sides * 1000))) <= 1000);
}

void IfHealth(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Compare(run::health, QBGR(args, 0), QBGI32(args, 1)));
}

// The compared value is read as an integer here and in IfScore, while IfHealth reads a real and so
// keeps fractions.
void IfLife(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Compare(run::lives, QBGI32(args, 0), QBGI32(args, 1)));
}

void IfScore(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Compare(run::score, QBGI32(args, 0), QBGI32(args, 1)));
}

void IfMouse(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const int32_t button = QBGI32(args, 0);
    if (button >= 1 && button <= 3) {
        // A button released in this step still counts as pressed, so the answer does not drop out
        // at the moment of letting go.
        Answer(result, IO_ButtonDown(button, 0) != 0 || IO_ButtonReleased(button, 0) != 0);
    } else {
        // Any number outside 1 to 3 asks the opposite: true while none of the three buttons is
        // held.
        Answer(result, IO_ButtonDown(1, 0) == 0 && IO_ButtonDown(2, 0) == 0 && IO_ButtonDown(3, 0) == 0);
    }
}

void IfNextRoom(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    Answer(result, run::currentRoomIndex != Room_Last());
}

void IfPreviousRoom(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    Answer(result, run::currentRoomIndex != Room_First());
}

void IfNumber(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Compare(Instance_Number(QBGI32(args, 0)), QBGR(args, 1), QBGI32(args, 2)));
}

void IfObject(TaggedValue& result, CInstance* self, CInstance*, int, Args args) {
    Answer(result, Command_PlaceMeeting(self, QBGI32(args, 0), Action_RelativeX(self, QBGF(args, 1)),
                                        Action_RelativeY(self, QBGF(args, 2))));
}

void IfQuestion(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Dialog_Question("", Action_Text(args, 0)));
    // The input state is cleared after the dialog closes, so the key or click that answered it
    // does not carry over into the game.
    IO_Clear();
}

void IfSound(TaggedValue& result, CInstance* self, CInstance*, int, Args args) {
    // The two audio systems have separate builtins for this question, so the name is chosen at
    // each call from the game's options.
    const char* question = gameOptions.useNewAudio ? "audio_is_playing" : "sound_isplaying";
    Answer(result, Action_Call(question, self, {QBGR(args, 0)}) != 0);
}

// action_if_variable: 0 or any unlisted code equal, 1 smaller, 2 larger, 3 smaller or equal, 4 larger or equal.
void IfVariable(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // The sign of c carries the order, and the codes below just test that sign. Two equal texts
    // give 0, so code 3 (smaller or equal) answers 1 for them and code 1 answers 0.
    const int32_t c = Value_Compare(&args[0], &args[1], Value_Epsilon, false);
    switch (QBGI32(args, 2)) {
        case 1: return Answer(result, c < 0);
        case 2: return Answer(result, c > 0);
        case 3: return Answer(result, c <= 0);
        case 4: return Answer(result, c >= 0);
        default: return Answer(result, c == 0);
    }
}

void AnotherRoom(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("room_goto", self, {QBGR(args, 0)});
}

// These names are arrays rather than literals because Action_Forward takes them as template
// arguments, and a string literal cannot be one.
constexpr char kRoomRestart[] = "room_restart";
constexpr char kRoomGotoNext[] = "room_goto_next";
constexpr char kRoomGotoPrevious[] = "room_goto_previous";
constexpr char kGameEnd[] = "game_end";
constexpr char kGameRestart[] = "game_restart";

void SaveGame(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("game_save", self, {QBGS(args, 0)});
}

void LoadGame(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("game_load", self, {QBGS(args, 0)});
}

void ExecuteScript(TaggedValue& result, CInstance* self, CInstance* other, int, Args args) {
    TaggedValue values[kScriptArguments] = {};
    // args[0] holds the script index, so the script's own arguments start one place later.
    for (int32_t i = 0; i < kScriptArguments; ++i) Value_Copy(&values[i], &args[i + 1]);
    Script_Perform(QBGI32(args, 0), self, other, kScriptArguments, &result, values);
    // An error raised inside the script is reported here. The flag is lowered first, so the code
    // that called this action does not find an error still pending.
    if (runner::ErrorRaised) {
        runner::ErrorRaised = false;
        Error_Report(Error_PendingText, false);
    }
    // The copies belong to this function and are released whether or not the script raised an
    // error.
    for (TaggedValue& value : values) Value_Release(&value);
}

void Inherited(TaggedValue&, CInstance* self, CInstance* other, int, Args) { Event_Inherited(self, other); }

void Sleep(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // The second argument asks for a redraw before the pause, so the screen shows the current
    // state while the game stands still. Without a device there is nothing to draw on and just the
    // pause remains.
    if (QBGB(args, 1) && GR_DeviceExists()) {
        DrawRoom();
        End_Frame(true);
        // End_Frame closes the frame in progress, so a new one is begun for the drawing that
        // follows the pause.
        GR_BeginFrame();
    }
    // The argument is in milliseconds and the sleep takes microseconds: 16.5 becomes 16500.
    Timing_Sleep(Real_TruncateInt64(std::nearbyint(QBGR(args, 0) * 1000)));
}

void SetScore(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    const int32_t value = QBGI32(args, 0);
    run::score = ActionRelative ? run::score + value : value;
}

void SetLife(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    const double before = run::lives;
    const int32_t value = QBGI32(args, 0);
    run::lives = ActionRelative ? before + value : value;
    // The event runs on the step from above 0 to 0 or below: 1 to 0 raises it, 0 to -1 does not.
    // The new value is stored before the event, so its handlers read the lowered count and may set
    // it again.
    if (before > 0 && run::lives <= 0) Perform_Event_All(EVENT_OTHER, kEventNoMoreLives);
}

void SetHealth(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    const double before = run::health;
    const double value = QBGR(args, 0);
    run::health = ActionRelative ? before + value : value;
    // The same crossing rule as for lives, but health keeps its fraction: 0.5 is still above 0 and
    // raises nothing.
    if (before > 0 && run::health <= 0) Perform_Event_All(EVENT_OTHER, kEventNoMoreHealth);
}

// Keeps a copy of the argument's text in place of the old one.
void KeepCaption(SharedString** kept, Args args, int n) {
    const ActionArg text(Action_Text(args, n).c_str());
    SharedString* record = text.Value()->str;
    // The kept pointer needs a reference of its own, because text gives up its reference when this
    // function returns.
    if (record != nullptr) ++record->refCount;
    // The old caption is let go after the new one has its reference, so the two steps cannot free
    // a record that is still wanted.
    SharedString_Unref(*kept);
    *kept = record;
}

// The six arguments are three pairs, each a show flag followed by its caption, in the order score,
// lives, health.
void SetCaption(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    run::showScore = QBGB(args, 0);
    KeepCaption(&run::captionScore, args, 1);
    run::showLives = QBGB(args, 2);
    KeepCaption(&run::captionLives, args, 3);
    run::showHealth = QBGB(args, 4);
    KeepCaption(&run::captionHealth, args, 5);
    run::captionSet = true;
}

void HighscoreShow(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    // The box is placed from the room's size, so without a current room there is nothing to centre
    // on.
    if (CurrentRoom == nullptr) return;
    const int32_t cx = CurrentRoom->width / 2, cy = CurrentRoom->height / 2;
    // A box of 200 by 200 around the middle of the room: 640 by 480 gives the corners 220, 140 and
    // 420, 340.
    Action_Call("draw_highscore", self, {cx - 100.0, cy - 100.0, cx + 100.0, cy + 100.0});
}

void HighscoreClear(TaggedValue&, CInstance*, CInstance*, int, Args) { HighScore_Clear(); }

void Message(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The temporary string returned by Action_Text lives until the end of this statement, so the
    // pointer stays valid during the call.
    Action_Call("show_message", self, {Action_Text(args, 0).c_str()});
}

void ShowInfo(TaggedValue&, CInstance*, CInstance*, int, Args) { IO_Clear(); }

void ShowVideo(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("show_video", self, {QBGS(args, 0), QBGB(args, 1) ? 1.0 : 0.0, QBGB(args, 2) ? 1.0 : 0.0});
}

// Only http and https addresses are opened, through the platform's opener with no shell in between.
void Webpage(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    std::string failure;
    // A non-zero result covers both a refused address and an opener that failed, and the game goes
    // on after the report.
    if (Platform_OpenURL(QBGS(args, 0), &failure) != 0) Error_Report("Failed to open the webpage.", false);
}

void SetCursor(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    run::cursorSprite = QBGI32(args, 0);
    Action_Call("window_set_cursor", self, {QBGI32(args, 1) > 0 ? 0.0 : -1.0});
}

void Fullscreen(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t mode = QBGI32(args, 0);
    // Mode 1 asks for a window and mode 2 for full screen; any other mode switches to whichever of
    // the two is not current.
    const bool full = mode == 1 ? false : mode == 2 ? true : Action_Call("window_get_fullscreen", self, {}) == 0;
    Action_Call("window_set_fullscreen", self, {full ? 1.0 : 0.0});
}

// The number is the argument count of the action. Handlers that read fields of self or test its
// place are wrapped in OnSelfInstance; those that merely pass self on to Action_Call are
// registered bare. A new handler that dereferences self belongs in the first group.
constexpr BuiltinSpec kFlowActions[] = {
    {"action_if", If, 1},
    {"action_if_aligned", OnSelfInstance<IfAligned>, 2},
    {"action_if_collision", OnSelfInstance<IfCollision>, 3},
    {"action_if_dice", IfDice, 1},
    {"action_if_empty", OnSelfInstance<IfEmpty>, 3},
    {"action_if_health", IfHealth, 2},
    {"action_if_life", IfLife, 2},
    {"action_if_mouse", IfMouse, 1},
    {"action_if_next_room", IfNextRoom, 0},
    {"action_if_previous_room", IfPreviousRoom, 0},
    {"action_if_number", IfNumber, 3},
    {"action_if_object", OnSelfInstance<IfObject>, 3},
    {"action_if_question", IfQuestion, 1},
    {"action_if_score", IfScore, 2},
    {"action_if_sound", IfSound, 1},
    {"action_if_variable", IfVariable, 3},
    {"action_another_room", AnotherRoom, 1},
    {"action_current_room", Action_Forward<kRoomRestart>, 0},
    {"action_next_room", Action_Forward<kRoomGotoNext>, 0},
    {"action_previous_room", Action_Forward<kRoomGotoPrevious>, 0},
    {"action_end_game", Action_Forward<kGameEnd>, 0},
    {"action_restart_game", Action_Forward<kGameRestart>, 0},
    {"action_save_game", SaveGame, 1},
    {"action_load_game", LoadGame, 1},
    {"action_execute_script", ExecuteScript, 6},
    {"action_inherited", OnSelfInstance<Inherited>, 0},
    {"action_sleep", Sleep, 2},
    {"action_set_score", SetScore, 1},
    {"action_set_life", SetLife, 1},
    {"action_set_health", SetHealth, 1},
    {"action_set_caption", SetCaption, 6},
    {"action_highscore_show", HighscoreShow, 11},
    {"action_highscore_clear", HighscoreClear, 0},
    {"action_message", Message, 1},
    {"action_show_info", ShowInfo, 0},
    {"action_show_video", ShowVideo, 3},
    {"action_webpage", Webpage, 1},
    {"action_set_cursor", SetCursor, 2},
    {"action_fullscreen", Fullscreen, 1},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const BuiltinSpec> ActionFlowBuiltins() { return kFlowActions; }
