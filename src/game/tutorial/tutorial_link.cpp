// The tutorial area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/tutorial/bubble_close_button.h"
#include "game/tutorial/bubble_setup.h"
#include "game/tutorial/speech_bubble.h"
#include "game/tutorial/tutorial_steps.h"

std::span<const CompiledFunction> TutorialLink_Rows() {
    static constexpr CompiledFunction kRows[] = {
        // The speech bubble and its set-up.
        CODE_ROW(kzl_Object_ObjBubbleFrame_Create_0),
        CODE_ROW(kzl_Object_ObjBubbleFrame_Step_0),
        CODE_ROW(kzl_Object_ObjBubbleFrame_Alarm_0),
        CODE_ROW(kzl_Object_ObjBubbleFrame_Destroy_0),
        CODE_ROW(kzl_Object_ObjBubbleFrame_Draw_0),
        CODE_ROW(kzl_Object_ObjBubbleFrame_PreCreate_0),
        SCRIPT_ROW(kzl_Script_SetupBubbleBox),
        // The bubble's close button.
        CODE_ROW(kzl_Object_ObjBubbleClose_Create_0),
        CODE_ROW(kzl_Object_ObjBubbleClose_Step_0),
        CODE_ROW(kzl_Object_ObjBubbleClose_Draw_0),
        CODE_ROW(kzl_Object_ObjBubbleClose_PreCreate_0),
        // The tutorial's step machine.
        CODE_ROW(kzl_Object_ObjGameTrain_Create_0),
        CODE_ROW(kzl_Object_ObjGameTrain_Step_0),
        CODE_ROW(kzl_Object_ObjGameTrain_PreCreate_0),
    };
    return kRows;
}
