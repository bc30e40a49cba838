// Old-format 3D models: a list of recorded drawing calls (primitive begins and ends, vertices, shapes) that is
// replayed through the 3D builder into one recorded batch per texture, and drawn from that batch afterwards. Models
// are saved to and loaded from a small text format, as a file or inside a buffer.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphics_recorder.h"

enum ModelItemKind : int32_t {
    kItemPrimitiveBegin = 0,
    kItemPrimitiveEnd = 1,
    kItemVertex = 2,
    kItemVertexColour = 3,
    kItemVertexTexture = 4,
    kItemVertexTextureColour = 5,
    kItemVertexNormal = 6,
    kItemVertexNormalColour = 7,
    kItemVertexNormalTexture = 8,
    kItemVertexNormalTextureColour = 9,
    kItemBlock = 10,
    kItemCylinder = 11,
    kItemCone = 12,
    kItemEllipsoid = 13,
    kItemWall = 14,
    kItemFloor = 15,
};

// A slot holds a float, or an integer for colours, closed flags and step counts.
union ModelSlot {
    float f;
    int32_t i;
};

struct ModelItem {
    int32_t kind;
    ModelSlot s[10];
};

struct Model3D {
    std::vector<ModelItem> items;
    std::list<RecordedBatch> batches;
};

// Whether slot n (from 0) of an item of the kind holds an integer.
bool ModelItem_IntegerSlot(int32_t kind, int32_t n);

// Ids are the table's indices; a destroyed model's id is reused, the lowest first. A destroyed model is retired
// (core/resource_hold.h): a call that holds it keeps its record until the call ends.
int32_t Model3D_Create();
// The model of an id; null for a negative, unknown or destroyed id.
Model3D* Model3D_Get(int32_t id);
void Model3D_Destroy(int32_t id);
void Model3D_Clear(Model3D& model);
void Model3D_AddItem(Model3D& model, const ModelItem& item);
// Draws the model at (x, y, z) with a texture argument (-1, a slot id or a page entry's handle), recording it first
// when no valid batch for that texture exists.
void Model3D_Draw(Model3D& model, float x, float y, float z, double texture);

// The text format, version 100. Reading clears the model first; false for an empty source or a wrong version line.
bool Model3D_Read(Model3D& model, std::string_view text);
// One line per item: the file form pads the numbers ("%10.4f"); the buffer form does not.
std::vector<std::string> Model3D_Lines(const Model3D& model, bool padded);
bool Model3D_LoadFile(Model3D& model, const char* name);
bool Model3D_SaveFile(const Model3D& model, const char* name);
bool Model3D_LoadBuffer(Model3D& model, int32_t buffer);
bool Model3D_SaveBuffer(const Model3D& model, int32_t buffer);
