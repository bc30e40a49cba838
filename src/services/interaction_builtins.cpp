/*
 * Implements the script functions for high scores, dialogs, file choosers and the legacy splash
 * screen, and lists them with the keyboard and mouse functions in one table. Entries convert their
 * arguments, hand them to the service concerned and write its answer into result. Those that show
 * a blocking dialog or screen call IO_Clear afterwards; the asynchronous ones do not. Display
 * settings land in two file-wide records that no function here reads back. Functions without an
 * implementation print a line, give a fixed answer or do nothing.
 */
#include "services/interaction_builtins.h"

#include <cstdlib>
#include <string>

#include "buffers/high_score.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "core/value_conversion.h"
#include "files/load_save.h"
#include "input/input_builtins.h"
#include "input/io_state.h"
#include "platform/dialogs.h"
#include "platform/window_settings.h"
#include "services/dialog_requests.h"
#include "text/text.h"
#include "world/run_state.h"

namespace {

// The display settings of the high-score table and the legacy splash screen: kept for the game, read by nothing
// on this platform.
struct HighScoreDisplay {
    int32_t background = -1;
    bool border = true;
    uint32_t backColour = 0;
    uint32_t newColour = 0;
    uint32_t otherColour = 0;
    std::string fontName;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    std::string caption;
    std::string escapeHint;
};
// Written by the highscore_set functions and highscore_show_ext. HighScore_Show takes no
// arguments, so nothing from this record is handed to it here.
HighScoreDisplay g_highScoreDisplay;

// Most flags are set through F_SplashFlag, which the table names together with a pointer to the
// member. A further flag of that kind needs a member here and a table entry, but no new function.
struct SplashSettings {
    bool adapt = false, border = false, cursor = false, fullscreen = false, interrupt = false, main = false;
    // full is not the flag of splash_set_fullscreen, which sets fullscreen: full is taken from the
    // second argument of show_image, show_video and show_text.
    bool stopKey = false, stopMouse = false, top = false, full = false;
    uint32_t colour = 0;
    uint32_t textBackground = 0;
    double scale = 0;
    int32_t width = 0, height = 0;
    std::string caption;
};
SplashSettings g_splash;

// Read anew for each dialog, so a dialog carries the window caption as it is at that moment.
const std::string& Caption() { return windowSettings.caption; }

// Takes the text form of an argument, so a number serves as well as a string. String_Format hands
// over a buffer that must be freed here; it is copied first, and null becomes the empty text.
std::string TextOf(TaggedValue* args, int n) {
    char* text = String_Format(&args[n]);
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}
// For arguments that are meant to be strings. Unlike in TextOf the text is only borrowed and must
// not be freed. The null test is needed because a std::string cannot be built from a null pointer.
std::string StringArg(TaggedValue* args, int n) {
    const char* text = QBGS(args, n);
    return text != nullptr ? text : "";
}
void SetEmptyString(TaggedValue& result) { Value_SetString(&result, ""); }

// The text goes in as an argument of "%s", not as the format, so a percent sign in it would print
// as itself.
void Say(const char* text) { debugOutputConsole.Output("%s", text); }

// Leaves result as the caller prepared it; the table uses it for names that must exist but have no
// effect here, such as the gpio functions.
void DoNothing(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}

// Keyboard and mouse entries live with the input state; the rest are here.

void F_HighscoreAdd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    HighScore_Add(QBGS(args, 0), QBGI32(args, 1));
}
void F_HighscoreAddCurrent(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // The score is a real and is cut to a 32-bit whole number for the table. The name is this
    // fixed text; the player is not asked for one.
    HighScore_Add("DEFAULT", Real_TruncateInt32(run::score));
    IO_Clear();
}
void F_HighscoreClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { HighScore_Clear(); }
void F_HighscoreName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = HighScore_Name(QBGI32(args, 0));
    // HighScore_Name can answer null, which a script sees as the empty text.
    Value_SetString(&result, name != nullptr ? name : "");
}
void F_HighscoreValue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, HighScore_Value(QBGI32(args, 0)));
}
void F_HighscoreSetBackground(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_highScoreDisplay.background = QBGI32(args, 0);
}
void F_HighscoreSetBorder(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_highScoreDisplay.border = QBGB(args, 0);
}
// Reads three arguments in a row starting at first, in the order background, new entry, other
// entries.
void SetColours(TaggedValue* args, int first) {
    g_highScoreDisplay.backColour = QBGU32(args, first);
    g_highScoreDisplay.newColour = QBGU32(args, first + 1);
    g_highScoreDisplay.otherColour = QBGU32(args, first + 2);
}
void F_HighscoreSetColors(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { SetColours(args, 0); }
void F_HighscoreSetFont(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_highScoreDisplay.fontName = StringArg(args, 0);
    g_highScoreDisplay.fontSize = QBGI32(args, 1);
    g_highScoreDisplay.fontStyle = QBGI32(args, 2);
}
void F_HighscoreSetStrings(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_highScoreDisplay.caption = StringArg(args, 0);
    // Only this middle text leaves the display record: it goes to the high-score table itself.
    HighScore_SetDefaultName(QBGS(args, 1));
    g_highScoreDisplay.escapeHint = StringArg(args, 2);
}
void F_HighscoreShow(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    HighScore_Show();
    IO_Clear();
}
// Arguments 1 to 6 are read and argument 0 is not. The background colour and the font style have
// no argument here and keep what was set before. The settings are stored before the table is
// shown.
void F_HighscoreShowExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_highScoreDisplay.background = QBGI32(args, 1);
    g_highScoreDisplay.border = QBGB(args, 2);
    g_highScoreDisplay.newColour = QBGU32(args, 3);
    g_highScoreDisplay.otherColour = QBGU32(args, 4);
    g_highScoreDisplay.fontName = StringArg(args, 5);
    g_highScoreDisplay.fontSize = QBGI32(args, 6);
    HighScore_Show();
    IO_Clear();
}
// Draws one row per place, the name starting at x1 and the score ending at x2. The rows share out
// the height between y1 and y2.
void F_DrawHighscore(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The line step and the right edge are reckoned in 64 bits: corners anywhere in 32 bits cannot overflow them.
    const int64_t x1 = QBGI32(args, 0);
    const int64_t y1 = QBGI32(args, 1);
    const int64_t x2 = QBGI32(args, 2);
    const int64_t y2 = QBGI32(args, 3);
    // A whole-number division that drops the remainder: if there were 10 places, a height of 105
    // would give a step of 10 and leave 5 units unused at the end. With y2 above y1 the step is
    // negative and the rows run upwards.
    const int64_t lineHeight = (y2 - y1) / kHighScoreCount;
    int64_t y = y1;
    // Places count from 1, not 0. The step is added in the loop header, so a place without a name
    // still takes up its row.
    for (int32_t place = 1; place <= kHighScoreCount; ++place, y += lineHeight) {
        const char* name = HighScore_Name(place);
        // A null name is skipped, but the score of that place is still drawn.
        if (name != nullptr) Text_Draw(static_cast<float>(x1), static_cast<float>(y), name, -1, -1);
        const std::string score = std::to_string(HighScore_Value(place));
        // Aligned to the right by its measured width: with x2 at 300 and a text 40 wide, the score
        // starts at 260.
        Text_Draw(static_cast<float>(x2 - Text_Width(score.c_str(), -1)), static_cast<float>(y), score.c_str(), -1,
                  -1);
    }
}

void F_ShowMessage(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Dialog_Message(Caption(), TextOf(args, 0));
    // Comes after the dialog, so that input made while it was open is not left over for the game.
    // The other blocking dialogs below keep the same order.
    IO_Clear();
}
void F_ShowQuestion(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Scripts get the yes-or-no answer as the real 1 or 0.
    Value_InitReal(&result, Dialog_Question(Caption(), TextOf(args, 0)) ? 1 : 0);
    IO_Clear();
}
void F_GetString(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    std::string entered;
    // Whether the dialog was confirmed is not looked at: the result is whatever text it left in
    // entered, which starts out empty. The preset text goes through TextOf, so a script may pass a
    // number for it.
    Dialog_InputQuery(Caption(), StringArg(args, 0), TextOf(args, 1), entered);
    Value_SetString(&result, entered.c_str());
    IO_Clear();
}
// Cancelled, the result stays unset.
void F_GetInteger(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    std::string entered;
    if (Dialog_InputQuery(Caption(), StringArg(args, 0), TextOf(args, 1), entered)) {
        // atof reads as far as the text looks like a number: "12abc" gives 12 and "abc" gives 0,
        // without an error.
        Value_InitReal(&result, std::atof(entered.c_str()));
    }
    IO_Clear();
}
void F_ShowMessageAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The result is the number Dialog_MessageAsync answers, not anything the player chose.
    // IO_Clear is not called here, in contrast to show_message.
    Value_InitReal(&result, Dialog_MessageAsync(Caption(), TextOf(args, 0)));
}
void F_ShowQuestionAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Dialog_QuestionAsync(Caption(), TextOf(args, 0)));
}
// Also stands behind get_integer_async in the table, so nothing is converted to a number here, and
// a change for one name changes both.
void F_GetStringAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Dialog_InputQueryAsync(Caption(), StringArg(args, 0), TextOf(args, 1)));
}
// Both arguments are read as strings, and the window caption is not passed on as it is for the
// other asynchronous dialogs.
void F_GetLoginAsync(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Dialog_LoginAsync(StringArg(args, 0), StringArg(args, 1)));
}

// A chosen path joins the paths the file sandbox lets the game read (open) or write (save).
void AnswerPath(TaggedValue& result, const std::optional<std::string>& path, StringList* grants) {
    // Only a path that was really chosen is granted. A cancelled dialog adds nothing to the list
    // and answers the empty text, which is how a script tells the two apart.
    if (path) StringList_Push(grants, path->c_str(), false);
    Value_SetString(&result, path ? path->c_str() : "");
    IO_Clear();
}
// The short form shares the dialog with the extended one and leaves its last two texts empty.
void F_GetOpenFilename(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerPath(result, Dialog_OpenFileName(StringArg(args, 0), StringArg(args, 1), {}, {}), &LoadSave_ReadGrants);
}
void F_GetOpenFilenameExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerPath(result,
               Dialog_OpenFileName(StringArg(args, 0), StringArg(args, 1), StringArg(args, 2), StringArg(args, 3)),
               &LoadSave_ReadGrants);
}
// The path goes to the write list alone; choosing a file to save does not add it to the read list.
void F_GetSaveFilename(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerPath(result, Dialog_SaveFileName(StringArg(args, 0), StringArg(args, 1), {}, {}), &LoadSave_WriteGrants);
}
void F_GetSaveFilenameExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AnswerPath(result,
               Dialog_SaveFileName(StringArg(args, 0), StringArg(args, 1), StringArg(args, 2), StringArg(args, 3)),
               &LoadSave_WriteGrants);
}
void F_ShowError(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The temporary string lives until the whole call is done, so its c_str() stays valid for
    // Error_Report. The second argument lets the script choose the flag passed with the error.
    Error_Report(StringArg(args, 0).c_str(), QBGB(args, 1));
}

// Entries this platform accepts without acting on them.
template <const char* Text>
void SayOnly(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // Result is not written and IO_Clear is not called; the two templates below do both.
    Say(Text);
}
template <const char* Text, int Answer>
void SayAnswerAndClear(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Say(Text);
    // Answer is fixed in the table: 0 for get_color and the menus, 1 for show_message_ext.
    Value_InitReal(&result, Answer);
    IO_Clear();
}
template <const char* Text>
void SayEmptyAndClear(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Say(Text);
    // The directory choosers use this, so a script gets the same empty text as from a cancelled
    // file chooser.
    SetEmptyString(result);
    IO_Clear();
}
// These are named arrays because a string literal cannot be a template argument. Each one used as
// such makes a function of its own with the signature the table needs, which leaves no room for a
// text parameter.
constexpr char kGetColor[] = "get_color(def) is not implemented\n";
constexpr char kGetDirectory[] = "get_directory(dname) not implemented.\n";
constexpr char kGetDirectoryAlt[] = "get_directory_alt(capt,root) not implemented.\n";
constexpr char kLoadInfo[] = "load_info(str) not supported\n";
constexpr char kShowInfo[] = "show_info(str) not supported\n";
constexpr char kShowMenu[] = "show_menu(str,default) not implemented.\n";
constexpr char kShowMenuPos[] = "show_menu_pos(X,Y,str,default) not implemented.\n";
constexpr char kShowMessageExt[] = "show_message_ext(str,but1,but2,but3) not impleneted\n";
constexpr char kMessageAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kMessageBackground[] = "message_background(back) not impleneted\n";
constexpr char kMessageButton[] = "message_button(spr) not impleneted\n";
constexpr char kMessageButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kMessageCaption[] = "message_caption(show,str) not impleneted\n";
constexpr char kMessageInputColor[] = "message_input_color(col) not impleneted\n";
constexpr char kMessageInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kMessageMouseColor[] = "message_mouse_color(col) not impleneted\n";
constexpr char kMessagePosition[] = "message_position(x,y) not impleneted\n";
constexpr char kMessageSize[] = "message_size(w,h)not impleneted\n";
constexpr char kMessageTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";

// Written out because it answers 0 without calling IO_Clear, which none of the templates above
// does.
void F_LoadInfo(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Say(kLoadInfo);
    Value_InitReal(&result, 0);
}
// Clears the input but leaves result alone, so it matches none of the templates either.
void F_ShowInfo(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Say(kShowInfo);
    IO_Clear();
}

// The member is chosen at compile time: F_SplashFlag<&SplashSettings::top> writes g_splash.top and
// nothing else. Only bool members fit the parameter.
template <bool SplashSettings::*Flag>
void F_SplashFlag(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_splash.*Flag = QBGB(args, 0);
}
void F_SplashSetColor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { g_splash.colour = QBGU32(args, 0); }
void F_SplashSetScale(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { g_splash.scale = QBGR(args, 0); }
void F_SplashSetSize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_splash.width = QBGI32(args, 0);
    g_splash.height = QBGI32(args, 1);
}
void F_SplashSetCaption(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_splash.caption = StringArg(args, 0);
}
// The image, video and text services show nothing and always succeed, so no error is ever raised here.
void F_ShowImage(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Only the second of the three arguments is kept; the others are not read.
    g_splash.full = QBGB(args, 1);
    ShowImage_Stub();
    IO_Clear();
}
// Neither argument is read and full keeps its value, which is the difference from show_image.
void F_SplashShowImage(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    ShowImage_Stub();
    IO_Clear();
}
void F_ShowVideo(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_splash.full = QBGB(args, 1);
    ShowVideo_Stub();
    IO_Clear();
}
void F_SplashShowVideo(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    ShowVideo_Stub();
    IO_Clear();
}
void F_ShowText(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    g_splash.full = QBGB(args, 1);
    // show_text also keeps its third argument, while show_image and show_video ignore theirs.
    g_splash.textBackground = QBGU32(args, 2);
    ShowText_Stub();
    IO_Clear();
}
void F_SplashShowText(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    ShowText_Stub();
    IO_Clear();
}

// Each row gives the script name, the function and its argument count. The functions index args
// without checking argc, so a count must cover the highest index read: highscore_show_ext reads
// args[6] and needs 7. A count may be larger than what is read, as for highscore_show. One
// function may serve several names.
constexpr BuiltinSpec kInteractionBuiltins[] = {
    {"browser_input_capture", DoNothing, 1},
    {"keyboard_check", F_KeyboardCheck, 1},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1},
    {"draw_highscore", F_DrawHighscore, 4},
    {"gpio_clear", DoNothing, 1},
    {"gpio_get", DoNothing, 1},
    {"gpio_set", DoNothing, 2},
    {"F_GPIO_Set_Function", DoNothing, 2},
    {"gpio_set_mode", DoNothing, 2},
    {"get_color", SayAnswerAndClear<kGetColor, 0>, 1},
    {"get_directory", SayEmptyAndClear<kGetDirectory>, 1},
    {"get_directory_alt", SayEmptyAndClear<kGetDirectoryAlt>, 2},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetStringAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_open_filename", F_GetOpenFilename, 2},
    {"get_open_filename_ext", F_GetOpenFilenameExt, 4},
    {"get_save_filename", F_GetSaveFilename, 2},
    {"get_save_filename_ext", F_GetSaveFilenameExt, 4},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetStringAsync, 2},
    {"highscore_add", F_HighscoreAdd, 2},
    {"highscore_add_current", F_HighscoreAddCurrent, 0},
    {"highscore_clear", F_HighscoreClear, 0},
    {"highscore_name", F_HighscoreName, 1},
    {"highscore_set_background", F_HighscoreSetBackground, 1},
    {"highscore_set_border", F_HighscoreSetBorder, 1},
    {"highscore_set_colors", F_HighscoreSetColors, 3},
    {"highscore_set_font", F_HighscoreSetFont, 3},
    {"highscore_set_strings", F_HighscoreSetStrings, 3},
    {"highscore_show", F_HighscoreShow, 1},
    {"highscore_show_ext", F_HighscoreShowExt, 7},
    {"highscore_value", F_HighscoreValue, 1},
    {"io_clear", F_IoClear, 0},
    // Takes the flag it reads (one argument).
    {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 1},
    {"io_handle", F_IoHandle, 0},
    {"keyboard_clear", F_KeyboardClear, 1},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"load_info", F_LoadInfo, 1},
    {"message_alpha", SayOnly<kMessageAlpha>, 1},
    {"message_background", SayOnly<kMessageBackground>, 1},
    {"message_button", SayOnly<kMessageButton>, 1},
    {"message_button_font", SayOnly<kMessageButtonFont>, 4},
    {"message_caption", SayOnly<kMessageCaption>, 2},
    {"message_input_color", SayOnly<kMessageInputColor>, 1},
    {"message_input_font", SayOnly<kMessageInputFont>, 4},
    {"message_mouse_color", SayOnly<kMessageMouseColor>, 1},
    {"message_position", SayOnly<kMessagePosition>, 2},
    {"message_size", SayOnly<kMessageSize>, 2},
    {"message_text_font", SayOnly<kMessageTextFont>, 4},
    {"mouse_clear", F_MouseClear, 1},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"show_error", F_ShowError, 2},
    {"show_image", F_ShowImage, 3},
    {"show_info", F_ShowInfo, 0},
    {"show_menu", SayAnswerAndClear<kShowMenu, 0>, 2},
    {"show_menu_pos", SayAnswerAndClear<kShowMenuPos, 0>, 4},
    {"show_message", F_ShowMessage, 1},
    {"show_message_async", F_ShowMessageAsync, 1},
    {"show_message_ext", SayAnswerAndClear<kShowMessageExt, 1>, 4},
    {"show_question", F_ShowQuestion, 1},
    {"show_question_async", F_ShowQuestionAsync, 1},
    {"show_text", F_ShowText, 4},
    {"show_video", F_ShowVideo, 3},
    {"splash_set_adapt", F_SplashFlag<&SplashSettings::adapt>, 1},
    {"splash_set_border", F_SplashFlag<&SplashSettings::border>, 1},
    {"splash_set_caption", F_SplashSetCaption, 1},
    {"splash_set_color", F_SplashSetColor, 1},
    {"splash_set_cursor", F_SplashFlag<&SplashSettings::cursor>, 1},
    {"splash_set_fullscreen", F_SplashFlag<&SplashSettings::fullscreen>, 1},
    {"splash_set_interrupt", F_SplashFlag<&SplashSettings::interrupt>, 1},
    {"splash_set_main", F_SplashFlag<&SplashSettings::main>, 1},
    {"splash_set_scale", F_SplashSetScale, 1},
    {"splash_set_size", F_SplashSetSize, 2},
    {"splash_set_stop_key", F_SplashFlag<&SplashSettings::stopKey>, 1},
    {"splash_set_stop_mouse", F_SplashFlag<&SplashSettings::stopMouse>, 1},
    {"splash_set_top", F_SplashFlag<&SplashSettings::top>, 1},
    {"splash_show_image", F_SplashShowImage, 2},
    {"splash_show_text", F_SplashShowText, 2},
    {"splash_show_video", F_SplashShowVideo, 2},
};

}  // namespace

// The table has static storage, so the span may be kept for as long as the program runs.
std::span<const BuiltinSpec> InteractionBuiltins() { return kInteractionBuiltins; }
