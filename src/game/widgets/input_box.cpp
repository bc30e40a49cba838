/*
 * Gives scripts a set of functions to create a text input box and to read or change it from
 * outside. The box is an instance whose variables hold the text, look, size and caret positions,
 * and most functions are thin wrappers that read or write those variables through BoxValue and
 * SetBoxValues. Creating a box or setting its text also goes through PushText, which records the
 * text for undo. The selection is the text between two caret positions that may stand in either
 * order; deleting it changes the text without adding an undo record.
 */
#include "game/widgets/input_box.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/units/unit_member.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::SetMember;
using kzl::Value;

namespace {

// A getter: the one variable of the box.
TaggedValue& BoxValue(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                      const char* name, var::Slot slot) {
    // The name is the calling script's own, passed in so that the scope carries it and not that of
    // this shared helper.
    kzl::Scope s(self, other, name);
    return Return(result, Member(Argument(argc, args, 0), slot));
}

// A setter: the arguments after the box go into the variables in order.
TaggedValue& SetBoxValues(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                          const char* name, std::initializer_list<var::Slot> slots) {
    kzl::Scope s(self, other, name);
    const Value box = Argument(argc, args, 0);
    // Argument 0 is the box, so the values start at 1. The order of the slots is therefore the
    // script's argument order, and swapping two slots swaps two arguments for the callers.
    int argument = 1;
    for (var::Slot slot : slots) SetMember(box, slot, Argument(argc, args, argument++));
    return Return(result, 0);
}

// `box.name = value` for the box instance's own built-in variables.
void SetBoxVar(const Value& box, const VariableRecord& variable, const Value& value) {
    // Built-in variables such as x are reached by their variable id, not through a slot, so
    // SetMember does not serve here. The box is converted to a whole number, its instance id, and
    // ARRAY_INDEX_NONE says that the variable is not indexed.
    Variable_SetTargetValue(Value_GetInt32(box.Raw()), variable.id, ARRAY_INDEX_NONE, value.Raw());
}

// The box's text becomes the newest undo record, and nothing is left to redo.
void PushText(kzl::Scope& s, const Value& box) {
    // Reads the text from the box, so the new text has to be stored before this is called. A text
    // equal to the last one is pushed as well.
    fn::ds_stack_push(s, Member(box, var::InputBoxHistory0), Member(box, var::InputBoxText));
    // The redo records belong to the text that was just replaced; kept, they would bring back
    // states that do not follow from the new one.
    fn::ds_stack_clear(s, Member(box, var::InputBoxHistory1));
}

}  // namespace

TaggedValue& kzl_Script_inputbox_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_create");
    // Arguments 0 and 1 are the position. The two history stacks are not made here: they have to
    // exist once the instance has been created, since PushText uses them below.
    const Value box = kzl::CallScript(s, kzl_Script_instance_create, Argument(argc, args, 0), Argument(argc, args, 1),
                                      objects::ObjInputBoxNoSurface);
    // From here the arguments are width, height, the two margins, text and font, in that order.
    // Colours and stroke width are not among them and have their own setters.
    SetMember(box, var::InputBoxWidth, Argument(argc, args, 2));
    SetMember(box, var::InputBoxHeight, Argument(argc, args, 3));
    SetMember(box, var::InputBoxOffsetX, Argument(argc, args, 4));
    SetMember(box, var::InputBoxOffsetY, Argument(argc, args, 5));
    SetMember(box, var::InputBoxText, Argument(argc, args, 6));
    SetMember(box, var::InputBoxFont, Argument(argc, args, 7));
    // Comes after the text is stored and makes the starting text the first undo record.
    PushText(s, box);
    return Return(result, box);
}

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    const Value box = Argument(argc, args, 0);
    // Stored first, because PushText takes the text to record from the box and not from the
    // argument.
    SetMember(box, var::InputBoxText, Argument(argc, args, 1));
    PushText(s, box);
    return Return(result, 0);
}

TaggedValue& kzl_Script_inputbox_delete_selection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_delete_selection");
    // Runs the body once for each instance the argument stands for, with that instance as self, so
    // the variables below are the box's own.
    WithEach(s, Argument(argc, args, 0), "kzl_Script_inputbox_delete_selection", [](kzl::Scope& box) {
        const Value caret = box.Self(var::InputBoxCursorPosition);
        const Value secondary = box.Self(var::InputBoxCursorSecondaryPosition);
        // Equal positions mean that nothing is selected. This leaves the body for this one box;
        // others, if there are more, are still handled.
        if (caret == secondary) return;
        // The caret may stand on either side of the other position, depending on which way the
        // text was selected, so the two are put in order first.
        const Value lo = fn::min(box, caret, secondary);
        const Value hi = fn::max(box, caret, secondary);
        // Positions count the characters before the caret, while string_delete counts from 1,
        // hence lo + 1. With "abcdef" and positions 4 and 1, lo is 1 and hi is 4: three characters
        // go from the second on, leaving "aef".
        box.Self(var::InputBoxText) = fn::string_delete(box, box.Self(var::InputBoxText), lo + 1, hi - lo);
        // Both positions move to where the removed text began. Moving just one would leave a
        // selection over text that was not chosen, or reaching past the end.
        box.Self(var::InputBoxCursorPosition) = lo;
        box.Self(var::InputBoxCursorSecondaryPosition) = lo;
    });
    return Return(result, 0);
}

TaggedValue& kzl_Script_inputbox_get_selection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_get_selection");
    const Value box = Argument(argc, args, 0);
    const Value caret = Member(box, var::InputBoxCursorPosition);
    const Value secondary = Member(box, var::InputBoxCursorSecondaryPosition);
    // Without a selection the answer is an empty text, so a caller can compare with "" instead of
    // looking at the positions.
    if (caret == secondary) return Return(result, "");
    const Value lo = fn::min(s, caret, secondary);
    const Value hi = fn::max(s, caret, secondary);
    // The same counting as in the deletion: "abcdef" with positions 1 and 4 copies three
    // characters from the second, "bcd". The text and the positions stay unchanged.
    return Return(result, fn::string_copy(s, Member(box, var::InputBoxText), lo + 1, hi - lo));
}

TaggedValue& kzl_Script_inputbox_set_colours(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    // Twelve values after the box, as pairs of colour and alpha: stroke, fill, font, cursor,
    // selection and selected text. There is no way to set one pair alone here; the caller passes
    // them all.
    return SetBoxValues(self, other, result, argc, args, "kzl_Script_inputbox_set_colours",
                        {var::InputBoxStrokeColour, var::InputBoxStrokeAlpha, var::InputBoxFillColour,
                         var::InputBoxFillAlpha, var::InputBoxFontColour, var::InputBoxFontAlpha,
                         var::InputBoxCursorColour, var::InputBoxCursorAlpha, var::InputBoxCursorSelectColour,
                         var::InputBoxCursorSelectAlpha, var::InputBoxCursorSelectTextColour,
                         var::InputBoxCursorSelectTextAlpha});
}

TaggedValue& kzl_Script_inputbox_get_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_text", var::InputBoxText);
}

TaggedValue& kzl_Script_inputbox_get_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_font", var::InputBoxFont);
}

TaggedValue& kzl_Script_inputbox_set_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return SetBoxValues(self, other, result, argc, args, "kzl_Script_inputbox_set_font", {var::InputBoxFont});
}

TaggedValue& kzl_Script_inputbox_get_stroke(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_stroke", var::InputBoxStrokeWidth);
}

TaggedValue& kzl_Script_inputbox_set_stroke(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    return SetBoxValues(self, other, result, argc, args, "kzl_Script_inputbox_set_stroke",
                        {var::InputBoxStrokeWidth});
}

TaggedValue& kzl_Script_inputbox_get_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_width", var::InputBoxWidth);
}

TaggedValue& kzl_Script_inputbox_get_height(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_height", var::InputBoxHeight);
}

TaggedValue& kzl_Script_inputbox_set_size(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    // Width comes first, then height, as in inputbox_create.
    return SetBoxValues(self, other, result, argc, args, "kzl_Script_inputbox_set_size",
                        {var::InputBoxWidth, var::InputBoxHeight});
}

TaggedValue& kzl_Script_inputbox_get_margin_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_margin_x", var::InputBoxOffsetX);
}

TaggedValue& kzl_Script_inputbox_get_margin_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return BoxValue(self, other, result, argc, args, "kzl_Script_inputbox_get_margin_y", var::InputBoxOffsetY);
}

TaggedValue& kzl_Script_inputbox_set_margins(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    // These are the variables that inputbox_create fills from its arguments 4 and 5, the
    // horizontal margin before the vertical one.
    return SetBoxValues(self, other, result, argc, args, "kzl_Script_inputbox_set_margins",
                        {var::InputBoxOffsetX, var::InputBoxOffsetY});
}

TaggedValue& kzl_Script_inputbox_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_get_x");
    // The position is the instance's built-in x, not one of the InputBox variables, so it is read
    // with TargetVar instead of BoxValue.
    return Return(result, kzl::TargetVar(Argument(argc, args, 0), builtin_var::x));
}

TaggedValue& kzl_Script_inputbox_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_get_y");
    return Return(result, kzl::TargetVar(Argument(argc, args, 0), builtin_var::y));
}

TaggedValue& kzl_Script_inputbox_set_position(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_position");
    const Value box = Argument(argc, args, 0);
    // Writes the built-in position through SetBoxVar, the counterpart of the TargetVar reads in
    // the two getters above.
    SetBoxVar(box, builtin_var::x, Argument(argc, args, 1));
    SetBoxVar(box, builtin_var::y, Argument(argc, args, 2));
    return Return(result, 0);
}
