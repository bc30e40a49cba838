// Frames run back to back while this lives. A paced frame that finishes early waits for its time and takes in the
// window's events while it waits, so the frame in which pushed input reaches the game would depend on how busy the
// machine is; unpaced, events come in only between frames, the same on a quiet machine and a loaded one.
#pragma once

#include "shell/frame_loop.h"

namespace game_testing {

class UnpacedFrames {
public:
    UnpacedFrames() : m_paced(frameLimitEnabled) { frameLimitEnabled = false; }
    ~UnpacedFrames() { frameLimitEnabled = m_paced; }
    UnpacedFrames(const UnpacedFrames&) = delete;
    UnpacedFrames& operator=(const UnpacedFrames&) = delete;

private:
    bool m_paced;
};

}  // namespace game_testing
