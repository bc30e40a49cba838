// The small drawing state that every 2D writer reads: the draw colour and alpha, the drawing depth, 3D mode, the
// corner-id switch and the colours of textured-quad corners.
#pragma once

#include <cstdint>

// The z of every 2D vertex.
extern float GR_DrawDepth;
// 3D mode (legacy 3D interface).
extern bool threeDMode;
// Switches off culling of sprite draws against the view bounds.
extern bool spriteCullingOff;
// draw_enable_drawevent: the room is drawn and the frame presented.
inline bool drawEventEnabled = true;
// shader_enable_corner_id: corner numbers in the low bits of red and blue of quad corner colours.
extern bool cornerIdEnabled;
// draw_enable_swf_aa and draw_set_swf_aa_level: vector sprites draw with anti-aliased edges that wide (0..1).
inline bool swfAntiAliasing = false;
inline float swfAntiAliasingLevel = 1.0f;
// draw_enable_skeleton_blendmodes: skeleton slots draw with their own blend modes.
inline bool skeletonBlendModes = false;

// In the new data format or in 3D mode the depth is clamped to -16000..16000; otherwise it is 0.
void GR_SetDepth(float depth);

void GR_SetDrawColour(uint32_t colour);
void GR_SetDrawAlpha(float alpha);
uint32_t GR_GetDrawColour();  // colour with the alpha byte on top
float GR_GetDrawAlpha();      // alpha byte / 255

// An alpha as drawing takes it: clamped to 0..1, with not a number read as 0 (transparent).
inline float GR_ClampAlpha(float alpha) { return alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f; }
// (byte(alpha) << 24) | (colour & 0xFFFFFF), alpha x 255 truncated and clamped to 0..255.
uint32_t GR_ColourWithAlpha(uint32_t colour, float alpha);
// Per channel the nearest integer (ties to even) of c1 x (1 - amount) + c2 x amount in single precision, the low
// 8 bits kept; the amount is not clamped.
uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, float amount);
// The four corner colours of a textured quad (corner-coded while corner ids are on); the white case is cached.
const uint32_t* GR_QuadColours(uint32_t colour, float alpha);
