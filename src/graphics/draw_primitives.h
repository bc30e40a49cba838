// The 2D shapes of game code turned into batch vertices: points, lines, arrows, rectangles, rounded rectangles,
// ellipses and circles, triangles, buttons and health bars; the user primitive built vertex by vertex; clearing
// the target; and the circle precision with its sine and cosine tables. Coordinates are single precision, colours
// 0xBBGGRR; colours a shape takes are combined with the draw alpha.
#pragma once

#include <cstdint>

struct TexturePageEntry;

// Clamped to 4..64 and rounded down to a multiple of 4; the tables are refilled.
void GR_SetCirclePrecision(int32_t count);
int32_t GR_GetCirclePrecision();
// Precision 24 (start-up).
void GR_InitCirclePrecision();

// red | green << 8 | blue << 16, each taken to 8 bits.
uint32_t GR_PackColour(int32_t red, int32_t green, int32_t blue);

// Flush the batch and clear the current targets (depth 1, stencil 0).
void GR_Draw_Clear(uint32_t colour);
void GR_Draw_ClearAlpha(uint32_t colour, float alpha);

void GR_Draw_Point(float x, float y);
void GR_Draw_PointColour(float x, float y, uint32_t colour);
void GR_Draw_Line(float x1, float y1, float x2, float y2);
void GR_Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                             uint32_t colour3, uint32_t colour4, bool outline);
void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline);
void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                             uint32_t colour1, uint32_t colour2, bool outline);
void GR_Draw_Circle(float x, float y, float radius, bool outline);
void GR_Draw_CircleColour(float x, float y, float radius, uint32_t colour1, uint32_t colour2, bool outline);
void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline);
void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                            uint32_t colour2, uint32_t colour3, bool outline);
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up);
// direction: 1 from the right, 2 from the top, 3 from the bottom, anything else from the left.
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);

// The user primitive. The texture is a texture slot id, -1 for none, or a texture page entry's handle; any other
// value is refused with the fatal "Illegal texture supplied." and the primitive has no texture.
void GR_PrimitiveBegin(int32_t type, double texture);
void GR_PrimitiveVertex(float x, float y);
void GR_PrimitiveVertexColour(float x, float y, uint32_t colour, float alpha);
void GR_PrimitiveVertexTexture(float x, float y, float u, float v);
void GR_PrimitiveVertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
// Draws the vertices kept since the begin when they make at least one primitive; they stay kept.
void GR_PrimitiveEnd();
// The number of vertices kept (at most 1001).
int32_t GR_PrimitiveVertexCount();
