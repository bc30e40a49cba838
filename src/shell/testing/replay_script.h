// The plain-text input script a replay plays: one event per line, "#" starts a comment. A line is "F EVENT", F an
// absolute frame or "+N" frames after the previous line:
//
//   key down VK | key up VK          virtual-key code (0 to 255)
//   mouse move X Y                   window pixels
//   mouse down B | mouse up B        1 left, 2 right, 3 middle
//   mouse wheel up | mouse wheel down
//   pad connect | pad down CODE | pad up CODE    gamepad 0; CODE a button constant (gp_face1 to gp_padr)
//   shot NAME                        the frame read back after that frame's draw, saved as NAME.png
//   expect room R                    fails unless room R runs
//   wait room R max N                holds the script until room R starts (the base of later "+N" lines); fails
//                                    after N frames
//   end                              the script's last line: the run ends with exit code 0
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ReplayAction {
    kKeyDown,
    kKeyUp,
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kWheelUp,
    kWheelDown,
    kPadConnect,
    kPadDown,
    kPadUp,
    kShot,
    kExpectRoom,
    kWaitRoom,
    kEnd,
};

struct ReplayLine {
    int32_t lineNumber = 0;
    bool relative = false;  // frame counts from the previous line's frame
    int64_t frame = 0;
    ReplayAction action = ReplayAction::kEnd;
    // The key, button, pad code or room; the pointer's x and y; the room and the frames a wait may take.
    int32_t first = 0;
    int32_t second = 0;
    std::string shotName;
};

struct ReplayScript {
    std::vector<ReplayLine> lines;
    // Empty when the text parsed; else "line N: what is wrong".
    std::string error;
};

// The script of the text. It must close with an "end" line, and nothing but comments may follow it.
ReplayScript Replay_ParseScript(std::string_view text);
