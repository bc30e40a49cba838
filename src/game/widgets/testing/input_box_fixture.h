// For tests of the input box: a running room whose object table reaches ObjInputBoxNoSurface (125) under its own
// name, its Create and Clean Up events running the box's own and its sprite 10 x 10; a font whose every character
// is 10 x 10 pixels, current for measuring; the instances' built-in variables. The pointer stands at x 77.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code.h"
#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/widgets/input_box.h"
#include "game/widgets/input_box_editing.h"
#include "game_asset_indices.h"
#include "text/testing/letter_fonts.h"
#include "world/event.h"
#include "world/object.h"

namespace widgets_testing {

inline constexpr CompiledFunction kInputBoxFunctions[] = {CODE_ROW(kzl_Object_ObjInputBoxNoSurface_Create_0),
                                                          CODE_ROW(kzl_Object_ObjInputBoxNoSurface_CleanUp_0)};

class InputBoxTest : public game_testing::LayerGameCodeTest {
protected:
    static constexpr double kPointerX = 77;

    void SetUp() override {
        LayerGameCodeTest::SetUp();
        m_link = CompiledCodeLink{nullptr,
                                  0,
                                  var::kSlotCount,
                                  var::kSlotCount,
                                  static_cast<int32_t>(std::size(kInputBoxFunctions)),
                                  GameVariables(),
                                  kzl::BuiltinSlots(),
                                  kInputBoxFunctions,
                                  &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        for (int32_t i = 0; i <= objects::ObjInputBoxNoSurface; ++i) world.AddObject();
        CObject* object = Object_Find(objects::ObjInputBoxNoSurface);
        object->SetName("ObjInputBoxNoSurface");
        object->spriteIndex = 0;  // the font's glyph strip
        auto* create = new CEvent();
        create->owner = objects::ObjInputBoxNoSurface;
        create->code = new CCode(0, 0);
        object->events.Insert(EventKey(EVENT_CREATE, 0), create);
        auto* cleanUp = new CEvent();
        cleanUp->owner = objects::ObjInputBoxNoSurface;
        cleanUp->code = new CCode(1, 0);
        object->events.Insert(EventKey(EVENT_CLEAN_UP, 0), cleanUp);
        Global(var::UnivX) = kPointerX;
    }

    // inputbox_create as game code calls it; answers the new box.
    CInstance* Create(double x, double y, double width, double height, double marginX, double marginY,
                      const char* text, double font) {
        const kzl::Value id = Run(kzl_Script_inputbox_create, x, y, width, height, marginX, marginY, text, font);
        return Instance_FindById(Value_GetInt32(id.Raw()));
    }
    static double Id(CInstance* box) { return box->id; }

    static kzl::Slot Var(CInstance* box, var::Slot slot) { return kzl::Slot(box, slot); }
    static double Real(CInstance* box, var::Slot slot) { return kzl::Value(Var(box, slot)).Real(); }
    static std::string Text(CInstance* box, var::Slot slot) { return game_testing::Text(Var(box, slot)); }

    // A stack's texts from the top down; the stack is left as it was.
    static std::vector<std::string> Stack(CInstance* box, var::Slot slot) {
        const kzl::Value handle = Var(box, slot);
        const core_testing::Arg stack(*handle.Raw());
        std::vector<std::string> texts;
        while (core_testing::Call("ds_stack_size", {stack}).v.real > 0) {
            const core_testing::Result top = core_testing::Call("ds_stack_pop", {stack});
            texts.push_back(game_testing::Text(kzl::Value(&top.v)));
        }
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
            core_testing::Call("ds_stack_push", {stack, core_testing::Arg(text->c_str())});
        }
        return texts;
    }

    game_testing::InstanceBuiltinVariables instanceVariables;
    LetterFont font{10, 10, 96, ' '};

private:
    CompiledCodeLink m_link{};
};

}  // namespace widgets_testing
