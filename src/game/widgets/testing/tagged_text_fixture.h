// For tests of the tagged text box: a box instance made with ctb_create, drawn with a 10 x 10 sprite scaled to the
// text area a test asks for and without margins; a font whose every character is 10 x 10 pixels, registered as the
// default; the script table holding the three command scripts at their places and a script that is no command at
// 300; the advance input pressed through the unified pointer; the room at speed 50 and a clock that moves 20 ms at
// each reading. Messages and records are read back as text so tables of cases can compare them.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/testing/script_table.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/tagged_text_layout.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"
#include "text/testing/letter_fonts.h"
#include "world/script.h"

namespace widgets_testing {

constexpr int kRoomSpeed = 50;
constexpr int kNotACommand = 300;  // a script place that holds no command script
constexpr int kDsTypeList = 2;

// How often the script at kNotACommand ran.
inline int NotACommandRuns = 0;

inline TaggedValue& NotACommand(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    ++NotACommandRuns;
    return result;
}

inline constexpr CompiledFunction kScriptFunctions[] = {
    {"kzl_Script_ctb_cmd_pause", nullptr, kzl_Script_ctb_cmd_pause},
    {"kzl_Script_ctb_cmd_sound", nullptr, kzl_Script_ctb_cmd_sound},
    {"kzl_Script_ctb_cmd_speed", nullptr, kzl_Script_ctb_cmd_speed},
    {"kzl_Script_NotACommand", nullptr, NotACommand},
};

// The built-in variables a box reads: the instance group (its sprite's size) and, of the global group, the room
// speed alone, so that the fixture's stood-in clock still answers.
class BoxVariables {
public:
    BoxVariables() { BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, AddRoomSpeed}); }
    BoxVariables(const BoxVariables&) = delete;
    BoxVariables& operator=(const BoxVariables&) = delete;
    ~BoxVariables() { BuiltinVariables_SetGroups({}); }

private:
    static void AddRoomSpeed() {
        BuiltinVariable_Add(
            "room_speed",
            [](CInstance*, int32_t, TaggedValue* out) {
                Value_InitReal(out, kRoomSpeed);
                return true;
            },
            nullptr);
    }
};

class TaggedTextTest : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        LoadScriptTable();
        game_testing::ClockStep = 20;
        NotACommandRuns = 0;
        Global(var::CBT_Init) = 0;
        Global(var::Diagn) = 0;
        Global(var::UnivMouseType) = 1;
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
        world.AddObject();
        NewBox();
        RunAs(box, kzl_Script_ctb_add_font, "default", font.Index());
    }
    void TearDown() override {
        Script_Free();
        LayerGameCodeTest::TearDown();
    }

    // A new box of a 200 x 100 text area becomes the box of the test; the shared tables stay.
    CInstance* NewBox() {
        box = world.Create(0);
        box->spriteIndex = 0;
        RunAs(box, kzl_Script_ctb_create);
        RunAs(box, kzl_Script_ctb_set_padding, 0, 0, 0, 0);
        Area(200, 100);
        return box;
    }
    // The box's text area, in pixels (whole tens: the sprite is 10 x 10).
    void Area(double width, double height) {
        box->imageXscale = static_cast<float>(width / 10);
        box->imageYscale = static_cast<float>(height / 10);
    }
    void Give(const char* text) { RunAs(box, kzl_Script_ctb_add_text, text); }
    // One typewriter step, with or without the advance input.
    void Step(bool press = false) {
        Global(var::UnivPressed) = press ? 1 : 0;
        RunAs(box, kzl_Script_ctb_update);
        Global(var::UnivPressed) = 0;
    }
    kzl::Value Member(var::Slot slot) const { return kzl::Slot(box, slot); }
    double Real(var::Slot slot) const { return Member(slot).Real(); }

    // A record as text: a word as "x,y:text", with "/colour/font" after it when either is not the default; a tag or
    // command record as "<kind:value>".
    std::string Describe(const kzl::Value& entry) const {
        if (entry.Text() != nullptr) return entry.Text();
        const kzl::Value kind = kzl::Element(entry, 0);
        if (game_testing::Text(kind) != "word") {
            return "<" + game_testing::Text(kind) + ":" + Shown(kzl::Element(entry, 1)) + ">";
        }
        std::string text = Number(kzl::Element(entry, 1)) + "," + Number(kzl::Element(entry, 2)) + ":" +
                           game_testing::Text(kzl::Element(entry, 5));
        const double colour = kzl::Element(entry, 3).Real();
        const double fontIndex = kzl::Element(entry, 4).Real();
        if (colour != 0x808080 || fontIndex != font.Index()) text += "/" + Number(colour) + "/" + Number(fontIndex);
        return text;
    }
    std::vector<std::string> DescribeList(const kzl::Value& list) const {
        std::vector<std::string> described;
        for (const kzl::Value& entry : game_testing::Items(list)) described.push_back(Describe(entry));
        return described;
    }
    // The word list of a text, built on the box.
    std::vector<std::string> WordList(const char* text) {
        const kzl::Value list = RunAs(box, kzl_Script__ctb_build_word_list, text);
        std::vector<std::string> described = DescribeList(list);
        core_testing::Call("ds_list_destroy", {core_testing::Arg(*list.Raw())});
        return described;
    }
    // The messages queued on the box (or another instance), oldest first, left queued.
    std::vector<std::vector<std::string>> Queued(CInstance* instance = nullptr) {
        std::vector<std::vector<std::string>> messages;
        const kzl::Value handle = kzl::Slot(instance != nullptr ? instance : box, var::messages);
        const core_testing::Arg queue(*handle.Raw());
        const double size = core_testing::Call("ds_queue_size", {queue}).v.real;
        for (int i = 0; i < size; ++i) {
            const core_testing::Result message = core_testing::Call("ds_queue_dequeue", {queue});
            messages.push_back(DescribeList(kzl::Value(&message.v)));
            core_testing::Call("ds_queue_enqueue", {queue, core_testing::Arg(message.v)});
        }
        return messages;
    }
    // The lists that exist.
    static int LiveLists() {
        int live = 0;
        for (int i = 0; i < 1000; ++i) live += core_testing::Call("ds_exists", {i, kDsTypeList}).v.real != 0 ? 1 : 0;
        return live;
    }

    BoxVariables boxVariables;
    LetterFont font{10, 10, 96, ' '};
    CInstance* box = nullptr;

private:
    static std::string Number(double x) {
        std::string text = std::to_string(x);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
    static std::string Number(const kzl::Value& v) { return Number(v.Real()); }
    static std::string Shown(const kzl::Value& v) {
        if (v.Raw()->kind == VALUE_UNDEFINED) return "undefined";
        return v.Text() != nullptr ? v.Text() : Number(v);
    }

    // The script table: the command scripts at their places and a script that is none at kNotACommand.
    void LoadScriptTable() {
        std::vector<std::optional<datafile::ScriptDefinition>> scripts(kNotACommand + 1);
        scripts[scripts::ctb_cmd_pause] = datafile::ScriptDefinition{"ctb_cmd_pause", 0};
        scripts[scripts::ctb_cmd_sound] = datafile::ScriptDefinition{"ctb_cmd_sound", 1};
        scripts[scripts::ctb_cmd_speed] = datafile::ScriptDefinition{"ctb_cmd_speed", 2};
        scripts[kNotACommand] = datafile::ScriptDefinition{"NotACommand", 3};
        scriptTable.Load(kScriptFunctions, scripts);
    }

    game_testing::ScriptTable scriptTable;
};

}  // namespace widgets_testing
