// Seeds of the input targets: frames recorded by the recording itself from typed keys, text and clicks, and
// mapping texts of the database written back by the database.
#include <string>

#include "core/runner_globals.h"
#include "fuzz_support.h"
#include "input/gamepad_mapping.h"
#include "input/io_recording.h"
#include "input/io_state.h"
#include "seeds.h"

namespace seeds {

Seeds RecordingSeeds() {
    fuzz::Prepare();
    const std::string path = fuzz::Sandbox().SaveFolder() + "seed.rec";
    runner::Recording = true;
    runner::Playback = false;
    runner::RecordFile = path;
    IO_Init();
    io::firstRead = false;
    IO_OnKeyDown('W', 0, false);
    IO_OnChar('w');
    IO_OnChar(0xE9);
    IO_Update();
    IO_OnMouseDown(1, 12, 7);
    IO_OnWheelUp();
    IO_Update();
    IO_OnKeyUp('W', 0);
    IO_OnChar(8);
    IO_OnMouseUp(1, 12, 7);
    IO_Update();
    IO_End();
    runner::Recording = false;
    return {FileBytes(path)};
}

Seeds GamepadMappingSeeds() {
    const char* lines[] = {
        "03000000aabb0000ccdd000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Windows,",
        "05000000aabb0000ccdd000002000000,Hat Pad,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,back:b6,"
        "platform:Linux",
    };
    std::string text = "# a comment line\r\n";
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
        if (const auto mapping = Mapping_ParseOne(line)) text += Mapping_ToText(*mapping) + "\n";
    }
    return {Of(text)};
}

Seeds VirtualButtonSeeds() {
    return {Of("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\n"
               "[IO_BUTTON_0]\nX=10\nY=20\nW=64\nH=32\nU=0\nV=0\nKEY=VK_LEFT\n"
               "[IO_BUTTON_1]\nX=90\nY=20\nW=64\nH=32\nKEY=A\n"
               "[IO_BUTTON_2]\nX=2147483000\nY=-5\nW=1000\nH=8\nBUTTON=MB_LEFT\n"),
            Of("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=200\n[IO_BUTTON_130]\nX=1\nKEY=Z\n")};
}

}  // namespace seeds
