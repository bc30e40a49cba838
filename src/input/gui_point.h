// Window pixels to GUI-layer units: the inverse of the GUI transform, as the last GUI set-up left it (an unscaled
// layer until then). The pointer tests of the virtual keys, the gesture maps and the mouse-to-GUI built-ins read it.
#pragma once

#include "graphics/matrix.h"

inline Matrix4x4 guiInverseTransform = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct GuiPoint {
    float x, y;
};
inline GuiPoint GUI_TransformPoint(float windowX, float windowY) {
    const Matrix4x4& w = guiInverseTransform;
    return {windowX * w.m[0] + windowY * w.m[4] + w.m[12], windowX * w.m[1] + windowY * w.m[5] + w.m[13]};
}
